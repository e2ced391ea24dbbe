/*
 * Taking the address of each Registered flag is the reference that pulls that counter's object
 * file, with its self-registering initialiser, into the link.
 */
#include "analytics/counters/OrvexCounters.h"

#include "analytics/counters/PlayTimeCounter.h"
#include "analytics/counters/ResourceCounter.h"
#include "analytics/counters/RetentionCounter.h"

namespace orvex {

const bool* const OrvexCounters::Linked[3] = {&RetentionCounter::Registered, &PlayTimeCounter::Registered,
                                              &ResourceCounter::Registered};

}  // namespace orvex
