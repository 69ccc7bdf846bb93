// The unit console's page: wires the screen, the controls, the live output and the state view
// to the console's WebSocket and HTTP calls.

import {ActionLog} from './actions.js';
import {renderAnsi, stripAnsi} from './ansi.js';
import {Connection} from './connection.js';
import {download, el, stamp, toast, wireTabs} from './dom.js';
import {LineView} from './lines.js';
import {buildCarPage, buildKeysPage, buildPeersPage, buildStoragePage} from './panels.js';
import {Recorder, TouchGesture} from './recorder.js';
import {ScreenView} from './screen.js';
import {Shortcuts} from './shortcuts.js';
import {SoundPlayer} from './sound.js';
import {StateView} from './state.js';
import {installTools} from './tools.js';

const $ = (id) => document.getElementById(id);

function containsAll(line, values) {
  const text = line.toLowerCase();
  return Object.values(values).every((v) => !v || text.includes(v));
}

const recorder = new Recorder();
const stateView = new StateView($('page-state'));
const actions = new ActionLog($('actions'), {
  recorder,
  onDone: () => setTimeout(() => stateView.refresh(), 150),
});
const run = (line) => actions.run(line);
const shortcuts = new Shortcuts($('help-table'));

const trace = new LineView($('trace-view'), {
  title: 'Trace',
  filters: [{name: 'program', label: 'Program'}, {name: 'window', label: 'Window'}, {name: 'message', label: 'Message'}],
  matches: containsAll,
  render: (line) => line,
});
const log = new LineView($('log-view'), {
  title: 'Log',
  filters: [{name: 'program', label: 'Program'}, {name: 'text', label: 'Text'}],
  matches: (line, values) => containsAll(stripAnsi(line), values),
  render: renderAnsi,
});

// ---- the screen and its touches ----
let gesture = null;
let warnedOffline = false;
const connection = new Connection({
  onFrame: (buffer) => screen.applyFrame(buffer),
  onMessage: (message) => onMessage(message),
  onState: (state) => {
    const box = $('connection');
    box.dataset.state = state;
    box.querySelector('.text').textContent =
      state === 'open' ? 'connected' : state === 'closed' ? 'disconnected — retrying' : 'connecting…';
    if (state === 'open') warnedOffline = false;
  },
});
const screen = new ScreenView($('screen'), $('screen-wrap'), $('screen-note'), {
  onTouch: (kind, x, y) => {
    if (!connection.send(`${kind} ${x} ${y}`) && !warnedOffline) {
      warnedOffline = true;
      toast('Not connected to the unit: the touch was not sent.', 'bad');
    }
    const at = performance.now();
    if (kind === 'down') gesture = new TouchGesture(x, y, at);
    else if (kind === 'move') gesture?.move(x, y, at);
    else if (gesture) {
      for (const step of gesture.end(x, y, at)) actions.note(step.line, step.at);
      gesture = null;
    }
  },
});

setInterval(() => {
  $('fps').textContent = `${screen.fps} fps`;
}, 1000);

const sound = new SoundPlayer($('sound'), {onPrompt: (n) => toast(`Voice prompt ${n}`)});

function showHung(programs) {
  const bar = $('hung');
  bar.hidden = programs.length === 0;
  bar.replaceChildren(...programs.map((p, i) => el('span', {},
    i ? ' · ' : '', el('b', {}, 'Not answering: '),
    `${p.exe}${p.window ? ` ("${p.window}")` : ''}, process ${p.pid}${p.hostPid ? ` (host pid ${p.hostPid})` : ''}, `,
    `silent for ${(p.silentMs / 1000).toFixed(1)} s`)));
}

function onMessage(m) {
  switch (m.t) {
    case 'hello': screen.setSize(m.width, m.height); break;
    case 'trace': trace.add(m.lines, m.skipped ? `… ${m.skipped} lines came too fast to show` : null); break;
    case 'log': log.add(m.lines, m.skipped ? `… ${m.skipped} lines came too fast to show` : null); break;
    case 'sound': sound.play(m.events); break;
    case 'hung': showHung(m.programs); tools.chart.setHung(m.programs); break;
    case 'dropped': trace.add([], `… the browser fell behind: ${m.messages} messages were dropped`); break;
    case 'error': toast(m.message, 'bad'); break;
    default: break;
  }
}

// ---- the control pages ----
const ctx = {
  run,
  warn: (text) => toast(text, 'bad'),
  state: () => stateView.state,
  onState: (fn) => stateView.onState(fn),
  cameraOn: () => Number(stateView.state?.hardware?.rearcam) === 1,
  shortcut: (key, label, line, button, action) => shortcuts.add(key, label, action || (() => run(line)), button),
};
buildKeysPage($('page-keys'), ctx);
buildCarPage($('page-car'), ctx);
buildStoragePage($('page-storage'), ctx);
buildPeersPage($('page-peers'), ctx);
shortcuts.add('ArrowUp', 'Volume up (front panel)', () => run('hardkey 0x78'));
shortcuts.add('ArrowDown', 'Volume down (front panel)', () => run('hardkey 0x79'));
shortcuts.add('S', 'Screenshot', () => screenshot());
shortcuts.add('R', 'Record on/off', () => toggleRecord());
shortcuts.add('?', 'These shortcuts', () => $('help-dialog').showModal());

for (const nav of document.querySelectorAll('[data-tabs]')) {
  wireTabs(nav, (tab) => {
    if (nav.dataset.tabs === 'controls') stateView.setVisible(tab === 'state');
    screen.layout();
  });
}

stateView.onState((state) => {
  $('unit-model').textContent = state.unit?.model || '';
  $('unit-clock').textContent = state.unit?.clock || '';
});

// ---- the top bar ----
function setScale(mode) {
  screen.setMode(mode);
  $('scale-fit').classList.toggle('on', mode === 'fit');
  $('scale-1').classList.toggle('on', mode === '1:1');
}
$('scale-fit').addEventListener('click', () => setScale('fit'));
$('scale-1').addEventListener('click', () => setScale('1:1'));
setScale(screen.mode);

async function screenshot() {
  try {
    const response = await fetch('/api/screenshot.png', {cache: 'no-store'});
    if (!response.ok) throw new Error((await response.json().catch(() => ({}))).message || `HTTP ${response.status}`);
    download(`unit-${stamp()}.png`, await response.blob());
  } catch (error) {
    toast(`No screenshot: ${error.message}`, 'bad');
  }
}
$('screenshot').addEventListener('click', screenshot);

function toggleRecord() {
  const button = $('record');
  if (!recorder.active) {
    recorder.start(Number(stateView.state?.unit?.uptimeMs));
    button.classList.add('on');
    button.querySelector('.label').textContent = 'Stop recording';
    toast('Recording: every action goes into a scenario file until you stop.');
    return;
  }
  const text = recorder.stop();
  button.classList.remove('on');
  button.querySelector('.label').textContent = 'Record';
  download(`recording-${stamp()}.scenario`, new Blob([text], {type: 'text/plain'}));
}
$('record').addEventListener('click', toggleRecord);

$('reset').addEventListener('click', async () => {
  if (!confirm('Reset the unit? It powers off and boots again; its settings files are kept.')) return;
  recorder.addComment('the unit was reset here');
  const response = await fetch('/api/reset', {method: 'POST'}).catch(() => null);
  toast(response && response.ok ? 'The unit was reset.' : 'The reset failed.', response && response.ok ? '' : 'bad');
  stateView.refresh();
});

function setTheme(theme) {
  document.documentElement.dataset.theme = theme;
  localStorage.setItem('console.theme', theme);
  $('theme').textContent = theme === 'dark' ? 'Light' : 'Dark';
}
$('theme').addEventListener('click', () => setTheme(document.documentElement.dataset.theme === 'dark' ? 'light' : 'dark'));
setTheme(localStorage.getItem('console.theme') || 'dark');
$('help').addEventListener('click', () => $('help-dialog').showModal());

// ---- the last actions and the line field ----
$('copy-lines').addEventListener('click', () => navigator.clipboard?.writeText(actions.lines().join('\n') + '\n'));
$('clear-lines').addEventListener('click', () => actions.clear());
const history = [];
let historyAt = 0;
const input = $('line-input');
$('line-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const line = input.value.trim();
  if (!line) return;
  if (history[history.length - 1] !== line) history.push(line);
  historyAt = history.length;
  input.value = '';
  run(line);
});
input.addEventListener('keydown', (event) => {
  if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
  event.preventDefault();
  historyAt = Math.max(0, Math.min(history.length, historyAt + (event.key === 'ArrowUp' ? -1 : 1)));
  input.value = history[historyAt] || '';
});

const tools = installTools({screen, stateView, trace, log, input, recorder});
connection.open();
stateView.refresh();

// For the end-to-end tests and for poking around in the developer tools.
window.unitConsole = {screen, actions, trace, log, stateView, sound, recorder, connection, run, tools};
