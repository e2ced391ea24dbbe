// The live page's HTML: the sections the script fills in.
#include "devserver/DevPage.h"

namespace devserver::page {

// Gives the page its fixed frame: a header with the connection badge, then sections for counts,
// faults, the A/B answer and the messages. The count rows, path choices, fault list, A/B text and
// messages start empty, and kScript fills them by looking up the ids used here, so an id has to
// change in both places. The script tag needs defer because the script looks up elements as soon
// as it runs, and from the head it would otherwise run before they exist.
extern const std::string_view kHtml = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Development warehouse</title>
<link rel="stylesheet" href="/_page/page.css">
<script src="/_page/page.js" defer></script>
</head>
<body>
<header>
  <h1>Development warehouse</h1>
  <span id="connection" class="state">connecting…</span>
  <button id="records-clear" type="button">Clear messages</button>
</header>
<main>
  <section id="counts-section">
    <h2>Messages by kind</h2>
    <table id="counts">
      <thead><tr><th>Kind</th><th>Received</th><th>Failed</th></tr></thead>
      <tbody></tbody>
    </table>
    <p id="dropped" class="note"></p>
  </section>

  <section id="faults-section">
    <h2>Faults</h2>
    <form id="fault-form">
      <label>Path <select id="fault-path"></select></label>
      <label>Fault
        <select id="fault-kind">
          <option value="fail">fail</option>
          <option value="hang">hang</option>
          <option value="drop">drop</option>
          <option value="slow">slow</option>
        </select>
      </label>
      <label>Status <input id="fault-status" type="number" min="100" max="599" value="500"></label>
      <label>Delay ms <input id="fault-delay" type="number" min="0" max="600000" value="3000"></label>
      <label>Count <input id="fault-times" type="number" min="0" max="1000000" value="1" title="0: until cleared"></label>
      <button id="fault-set" type="submit">Set fault</button>
    </form>
    <p id="fault-result" class="note"></p>
    <ul id="faults"></ul>
    <button id="faults-clear" type="button">Clear all faults</button>
  </section>

  <section id="ab-section">
    <h2>A/B answer for the next run</h2>
    <textarea id="ab-text" rows="6" spellcheck="false"></textarea>
    <div>
      <button id="ab-save" type="button">Save</button>
      <button id="ab-reload" type="button">Reload</button>
      <button id="ab-reset" type="button">Back to the answer file</button>
      <span id="ab-result" class="note"></span>
    </div>
  </section>

  <section id="messages-section">
    <h2>Live messages <span class="note">(newest first)</span></h2>
    <ol id="messages"></ol>
  </section>
</main>
</body>
</html>
)PAGE";

}  // namespace devserver::page
