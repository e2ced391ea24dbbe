// The live page's style.
#include "devserver/DevPage.h"

namespace devserver::page {

// Styles the live page as a header bar over a two-column grid, in which the message section spans
// the full width (grid-column 1 / -1). The selectors are tied to the ids in kHtml and to the
// classes that kScript sets while it runs, so renaming one side alone drops the styling without an
// error. For example, poll() switches the badge between "state ok" and "state down", and
// showRecord() marks an item "failed", which turns its answer red. The pre rule wraps and breaks
// long JSON, which would otherwise stretch the page.
extern const std::string_view kCss = R"PAGE(
body { font: 14px/1.4 sans-serif; margin: 0; color: #1d2330; background: #f4f6f9; }
header { display: flex; align-items: center; gap: 1em; padding: .6em 1em; background: #243447; color: #fff; }
header h1 { font-size: 1.2em; margin: 0; }
.state { padding: .1em .6em; border-radius: 1em; background: #5c6b7a; }
.state.ok { background: #2e8b57; }
.state.down { background: #b03a2e; }
main { display: grid; grid-template-columns: minmax(320px, 1fr) 2fr; gap: 1em; padding: 1em; }
section { background: #fff; border: 1px solid #d5dbe3; border-radius: 6px; padding: .6em 1em; }
#messages-section { grid-column: 1 / -1; }
h2 { font-size: 1em; margin: .2em 0 .6em; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: .2em .5em; border-bottom: 1px solid #e6e9ee; }
td.failed { color: #b03a2e; font-weight: bold; }
form label { display: inline-block; margin: 0 .6em .4em 0; }
input[type=number] { width: 6em; }
textarea { width: 100%; box-sizing: border-box; font-family: monospace; }
.note { color: #5c6b7a; font-size: .9em; }
#faults li { margin: .2em 0; font-family: monospace; }
#messages { list-style: none; padding: 0; margin: 0; }
#messages li { border-top: 1px solid #e6e9ee; padding: .4em 0; }
#messages .time { font-family: monospace; color: #5c6b7a; margin-right: .6em; }
#messages .kind { font-weight: bold; margin-right: .6em; }
#messages .answer { padding: 0 .4em; border-radius: 3px; background: #dff0e3; }
#messages li.failed .answer { background: #f6d5d1; color: #8a2a20; }
#messages .fields { display: flex; flex-wrap: wrap; gap: .2em .9em; margin: .3em 0; font-family: monospace; }
#messages .fields b { font-weight: normal; color: #5c6b7a; }
#messages pre { margin: .2em 0; white-space: pre-wrap; word-break: break-all; font-size: .85em; }
)PAGE";

}  // namespace devserver::page
