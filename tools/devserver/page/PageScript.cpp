// The live page's script: polls GET /_live twice a second and sets faults and the A/B answer through
// the control routes. Message text only ever enters the page as textContent, never as markup.
#include "devserver/DevPage.h"

namespace devserver::page {

// Keeps the page in step with the service and sends the user's changes back to it. poll() fetches
// the records after "since", shows them, then takes summary.next as the new "since", so the next
// request asks only for newer ones. When the epoch differs from the last one seen, the message
// list is emptied before the new records go in. The next poll is scheduled 500 ms after the
// previous one ends, whether it worked or not, so polls don't overlap and the page recovers once
// the service answers again.
extern const std::string_view kScript = R"PAGE('use strict';
const KINDS = ['level', 'resource', 'session', 'retention', 'ads', 'funnel'];
const PATHS = ['/level-log', '/resource-log', '/session-log', '/retention-log', '/ads-log', '/funnel-log',
  '/iap-log', '/proprety-log', '/exception-log', '/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters', '*'];
const SHOWN = 300;
const $ = (id) => document.getElementById(id);
let since = 0;
let epoch = -1;

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = String(text);
  return e;
}

function kindOf(path) {
  const m = /^\/([a-z]+)-log$/.exec(path);
  if (!m) return path.startsWith('/kapigateway/') ? 'ab' : path;
  return m[1] === 'proprety' ? 'property' : m[1];
}

const failed = (status) => status < 200 || status > 299;

// The message a warehouse post carries: the JSON text in the wrapper's "data"; else the body itself.
function messageOf(body) {
  try {
    const w = JSON.parse(body);
    return w && typeof w.data === 'string' ? JSON.parse(w.data) : w;
  } catch (e) {
    return null;
  }
}

function timeText(ms) {
  const d = new Date(ms);
  const two = (n) => String(n).padStart(2, '0');
  return `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}.${String(d.getMilliseconds()).padStart(3, '0')}`;
}

function showRecord(r) {
  const li = el('li', failed(r.status) ? 'failed' : 'ok');
  li.dataset.kind = kindOf(r.path);
  li.dataset.seq = r.seq;
  li.append(el('span', 'time', timeText(r.time)), el('span', 'kind', kindOf(r.path)),
    el('span', 'answer', r.status ? r.status + (r.fault ? ' (fault)' : '') : 'no answer (fault)'));
  const msg = messageOf(r.body);
  if (msg && typeof msg === 'object' && !Array.isArray(msg)) {
    const fields = el('div', 'fields');
    for (const [k, v] of Object.entries(msg)) {
      const f = el('span', 'field');
      f.dataset.key = k;
      f.append(el('b', '', k + ': '), typeof v === 'string' ? v : JSON.stringify(v));
      fields.append(f);
    }
    li.append(fields);
  }
  if (r.body_bytes) li.append(el('span', 'note', 'a body of ' + r.body_bytes + ' bytes, shown in part'));
  li.append(el('pre', 'json', msg === null ? r.body : JSON.stringify(msg)));
  const list = $('messages');
  list.prepend(li);
  while (list.children.length > SHOWN) list.lastChild.remove();
}

function showCounts(paths) {
  const rows = new Map(KINDS.map((k) => [k, { received: 0, failed: 0 }]));
  for (const [p, c] of Object.entries(paths)) {
    const row = rows.get(kindOf(p)) || { received: 0, failed: 0 };
    row.received += c.received;
    row.failed += c.failed;
    rows.set(kindOf(p), row);
  }
  const body = $('counts').tBodies[0];
  body.replaceChildren();
  for (const [k, c] of rows) {
    const tr = el('tr');
    tr.dataset.kind = k;
    tr.append(el('td', '', k), el('td', 'received', c.received), el('td', c.failed ? 'failed' : '', c.failed));
    body.append(tr);
  }
}

function faultText(f) {
  const parts = [];
  if (f.hang) parts.push('hang');
  if (f.drop) parts.push('drop');
  if (f.status) parts.push('status ' + f.status);
  if (f.delay_ms) parts.push('slow ' + f.delay_ms + ' ms');
  if (f.body !== undefined) parts.push('body ' + JSON.stringify(f.body));
  parts.push(f.times === undefined ? 'until cleared' : f.times + ' more');
  return parts.join(', ');
}

function showFaults(faults) {
  const list = $('faults');
  list.replaceChildren();
  for (const [path, f] of Object.entries(faults)) {
    const li = el('li', '', path + ': ' + faultText(f) + ' ');
    const clear = el('button', '', 'clear');
    clear.type = 'button';
    clear.onclick = () => control('POST', '/_faults', { path, clear: true });
    li.append(clear);
    list.append(li);
  }
}

async function poll() {
  try {
    const res = await fetch('/_live?since=' + since, { cache: 'no-store' });
    const live = await res.json();
    if (live.summary.epoch !== epoch) {
      epoch = live.summary.epoch;
      $('messages').replaceChildren();
    }
    live.records.forEach(showRecord);
    since = live.summary.next;
    showCounts(live.summary.paths);
    showFaults(live.faults);
    $('dropped').textContent = live.summary.dropped ? live.summary.dropped + ' oldest records dropped to stay within bounds' : '';
    $('connection').textContent = 'live';
    $('connection').className = 'state ok';
  } catch (e) {
    $('connection').textContent = 'service not reachable';
    $('connection').className = 'state down';
  }
  setTimeout(poll, 500);
}

async function control(method, path, body) {
  const init = { method, headers: { 'Content-Type': 'application/json' } };
  if (body !== undefined) init.body = typeof body === 'string' ? body : JSON.stringify(body);
  const res = await fetch(path, init);
  const text = await res.text();
  if (!res.ok) throw new Error(text);
  return text;
}

function faultFromForm() {
  const f = { path: $('fault-path').value };
  const kind = $('fault-kind').value;
  if (kind === 'fail') f.status = Number($('fault-status').value);
  if (kind === 'hang') f.hang = true;
  if (kind === 'drop') f.drop = true;
  if (kind === 'slow') f.delay_ms = Number($('fault-delay').value);
  const times = Number($('fault-times').value);
  if (times > 0) f.times = times;
  return f;
}

async function loadAb() {
  try {
    $('ab-text').value = await control('GET', '/_ab');
    $('ab-result').textContent = '';
  } catch (e) {
    $('ab-result').textContent = 'the answer file cannot be read: ' + e.message;
  }
}

function report(target, promise, done) {
  promise.then(() => { $(target).textContent = done; }, (e) => { $(target).textContent = 'refused: ' + e.message; });
}

for (const p of PATHS) {
  const o = el('option', '', p === '*' ? '* (every path)' : p);
  o.value = p;
  $('fault-path').append(o);
}
$('fault-form').onsubmit = (ev) => {
  ev.preventDefault();
  const f = faultFromForm();
  report('fault-result', control('POST', '/_faults', f), 'set: ' + f.path + ': ' + faultText(f));
};
$('faults-clear').onclick = () => report('fault-result', control('DELETE', '/_faults'), 'all faults cleared');
$('records-clear').onclick = () => control('DELETE', '/_records');
$('ab-save').onclick = () => report('ab-result', control('POST', '/_ab', $('ab-text').value), 'saved: the next run fetches this answer');
$('ab-reload').onclick = loadAb;
$('ab-reset').onclick = () => report('ab-result', control('DELETE', '/_ab').then(loadAb), 'back to the answer file');
loadAb();
poll();
)PAGE";

}  // namespace devserver::page
