// plonko-devserver: the loopback development service for the game's analytics, run by hand.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

#include "devserver/DevServer.h"

namespace {

void usage(std::ostream& out) {
  out << "Usage: plonko-devserver [--port N] [--ab-file FILE] [--host ADDR [--allow-non-loopback]]\n"
         "\n"
         "Answers the analytics warehouse paths, /exception-log and the A/B configuration path on\n"
         "127.0.0.1, records every request and prints one line per request. Its page at / shows the\n"
         "messages as they arrive, sets faults and edits the A/B answer.\n"
         "\n"
         "  --port N              port to listen on; 0 (the default) picks a free one\n"
         "  --ab-file FILE        answer of the A/B configuration path, read again for every request\n"
         "  --host ADDR           address to listen on (default 127.0.0.1); another loopback address\n"
         "                        (127.x.x.x, ::1) is fine, any other needs --allow-non-loopback\n"
         "  --allow-non-loopback  let --host name an address that other machines can reach: anyone\n"
         "                        there can then read the records and set faults\n"
         "  --help                this text\n"
         "\n"
         "Control routes: GET /_records[?path=P][&since=N][&limit=N], DELETE /_records,\n"
         "POST /_records/clear, GET /_live[?since=N], GET|POST|DELETE /_faults, GET|POST|DELETE /_ab.\n"
         "A fault, posted to /_faults as JSON:\n"
         "  {\"path\": \"/ads-log\", \"status\": 503, \"delay_ms\": 0, \"drop\": false, \"hang\": false,\n"
         "   \"body\": \"...\", \"times\": 1}   (path \"*\" for every path; {\"path\": P, \"clear\": true})\n"
         "A hung request ends when its client closes the connection, and after 60 s at the latest; at\n"
         "most 64 answers are held (hung or delayed) at once, and a further held one drops its connection.\n"
         "\n"
         "Runs until SIGINT or SIGTERM.\n";
}

// The whole text must be a number: "80x" stops at the x and is refused, and so is an empty text. A
// value too large for long is clamped by strtol and then fails the range check. `port` changes
// only on success.
bool parsePort(const char* text, int& port) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 65535) return false;
  port = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  devserver::DevServer::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    } else if (arg == "--port" && i + 1 < argc) {
      if (!parsePort(argv[++i], port)) {
        std::cerr << "plonko-devserver: --port needs a number from 0 to 65535, not \"" << argv[i] << "\"\n";
        return 2;
      }
    } else if (arg == "--ab-file" && i + 1 < argc) {
      options.abFile = argv[++i];
    } else if (arg == "--host" && i + 1 < argc) {
      options.host = argv[++i];
    } else if (arg == "--allow-non-loopback") {
      options.allowNonLoopback = true;
    } else {
      std::cerr << "plonko-devserver: unknown or incomplete argument \"" << arg << "\"\n";
      usage(std::cerr);
      return 2;
    }
  }

  // Request bodies of 256 KiB and more get mappings of their own, handed back to the system when
  // freed. By default the allocator raises that threshold once such a block is freed, and from then
  // on keeps large bodies in the pools of the serving threads, which no trim fully empties.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);

  // Block the stop signals before any thread starts, so every thread inherits the mask and the
  // main thread alone receives them through sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::mutex outMutex;
  options.log = [&outMutex](const std::string& line) {
    std::lock_guard<std::mutex> lock(outMutex);
    std::cout << line << std::endl;
  };

  devserver::DevServer server(options);
  try {
    server.start(port);
  } catch (const std::exception& e) {
    std::cerr << "plonko-devserver: " << e.what() << "\n";
    return 1;
  }
  {
    std::lock_guard<std::mutex> lock(outMutex);
    std::cout << "plonko-devserver listening on " << server.baseUrl() << std::endl;
    std::cout << "live page: " << server.baseUrl() << "/" << std::endl;
    if (!options.abFile.empty()) std::cout << "A/B answer from " << options.abFile << std::endl;
  }

  int sig = 0;
  sigwait(&stopSignals, &sig);
  server.stop();
  std::lock_guard<std::mutex> lock(outMutex);
  std::cout << "plonko-devserver stopped (" << strsignal(sig) << ")" << std::endl;
  return 0;
}
