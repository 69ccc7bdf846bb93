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
import {renderTrace, traceFields} from './trace-fields.js';

const $ = (id) => document.getElementById(id);

// "<unit ms> <exe> <text>"
function logFields(line) {
  const words = stripAnsi(line).trim().split(/\s+/);
  return {program: words[1] || '', text: words.slice(2).join(' ')};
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
  filters: [
    {name: 'program', label: 'Program', hint: 'the sender, or the program the event is about'},
    {name: 'window', label: 'Window', hint: 'the receiving window\'s title'},
    {name: 'message', label: 'Message', hint: 'name or number, e.g. -GPS_INFO or WM_HARDKEY'},
    {name: 'text', label: 'Text', hint: 'anywhere in the line'},
  ],
  fields: (line) => {
    const f = traceFields(line);
    return {program: f.program, window: f.window, message: `${f.message} ${f.name}`, text: line};
  },
  render: renderTrace,
});
const log = new LineView($('log-view'), {
  title: 'Log',
  filters: [{name: 'program', label: 'Program'}, {name: 'text', label: 'Text'}],
  fields: logFields,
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
    const texts = {
      open: 'connected',
      closed: 'disconnected — retrying',
      refused: 'refused: this browser lacks the console\'s token — open the address `unit run` printed',
    };
    box.querySelector('.text').textContent = texts[state] ?? 'connecting…';
    if (state === 'open') warnedOffline = false;
  },
});
// Touches sent and not yet stamped by the unit: the console answers each with the unit's time
// at which it arrived, which record mode uses.
let unstamped = [];
const screen = new ScreenView($('screen'), $('screen-wrap'), $('screen-note'), {
  onTouch: (kind, x, y) => {
    if (!connection.send(`${kind} ${x} ${y}`) && !warnedOffline) {
      warnedOffline = true;
      toast('Not connected to the unit: the touch was not sent.', 'bad');
    }
    const point = {kind, x, y, at: performance.now(), unitMs: null};
    unstamped.push(point);
    if (unstamped.length > 500) unstamped.shift();
    if (kind === 'down') gesture = new TouchGesture(point);
    else if (kind === 'move') gesture?.move(point);
    else if (gesture) {
      for (const step of gesture.end(point)) actions.note(step.line, step.point);
      gesture = null;
    }
  },
});

function stampTouches(touches) {
  for (const t of touches) {
    const i = unstamped.findIndex((p) => p.kind === t.kind && p.x === t.x && p.y === t.y);
    if (i < 0) continue;
    unstamped[i].unitMs = t.unitMs;
    unstamped = unstamped.slice(i + 1);  // those before it never reached the unit
  }
}

function showViewers(m) {
  const others = m.count - 1;
  const badge = $('viewers');
  badge.hidden = others <= 0;
  badge.textContent = `${m.count} viewers`;
  badge.title = m.touch ? 'Other browsers watch this unit; this one holds the touch' : 'Another browser holds the touch';
  screen.setTouchHeld(m.touch || !m.held);
  $('touch-note').hidden = m.touch || !m.held;
}
$('take-touch').addEventListener('click', () => connection.send('take'));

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

// Which run of the console the lines are from: a reconnection to the same run merges its
// backlog into the lines, a new run (the unit was started again) is marked and follows.
let runId = null;
function hello(m) {
  screen.setSize(m.width, m.height);
  if (runId && m.run && m.run !== runId) {
    const when = new Date().toLocaleTimeString();
    for (const view of [trace, log]) {
      view.add([], `──── a new run of the unit (connected at ${when}): the lines below are from it ────`);
      view.newRun = true;
    }
  }
  runId = m.run || runId;
}

function lines(view, m) {
  const note = m.skipped ? `… ${m.skipped} lines came too fast to show` : null;
  if (m.backlog && !view.newRun) view.backlog(m.lines);
  else view.add(m.lines, note);
  view.newRun = false;  // the new run's lines, backlog or not, follow its mark once
}

function onMessage(m) {
  switch (m.t) {
    case 'hello': hello(m); break;
    case 'trace': lines(trace, m); break;
    case 'log': lines(log, m); break;
    case 'sound': sound.play(m.events); break;
    case 'touched': stampTouches(m.touches); break;
    case 'viewers': showViewers(m); break;
    case 'panel': screen.setPanel(m); break;
    case 'hung': showHung(m.programs); tools.chart.setHung(m.programs); break;
    case 'dropped': trace.add([], `… the browser fell behind: ${m.messages} messages were dropped`); break;
    case 'error': toast(m.message, 'bad'); break;
    default: break;
  }
}

// ---- the control pages ----
// A toggle (camera on/off, card in/out) decides on the unit's state as it is once the toggles
// before it have run, not on the last state shown: pressed twice, it acts twice, both ways.
let toggling = Promise.resolve();
function toggle(decide) {
  toggling = toggling.then(async () => {
    const line = decide(await stateView.fetchNow());
    if (line) await run(line);
  }).catch(() => {});
  return toggling;
}
const ctx = {
  run,
  toggle,
  warn: (text) => toast(text, 'bad'),
  state: () => stateView.state,
  onState: (fn) => stateView.onState(fn),
  cameraOn: (state) => Number(state?.hardware?.rearcam || 0) !== 0,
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
    if (nav.dataset.tabs === 'output') (tab === 'trace' ? trace : log).show();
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

async function toggleRecord() {
  const button = $('record');
  if (!recorder.active) {
    const state = await stateView.fetchNow().catch(() => null);
    recorder.start(Number(state?.unit?.uptimeMs));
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

// As a scenario line, so that a recording replays the reset where it happened.
$('reset').addEventListener('click', async () => {
  if (!confirm('Reset the unit? It powers off and boots again; its settings files are kept.')) return;
  const answer = await run('reboot');
  if (answer.ok) toast('The unit was reset.');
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
window.unitConsole = {screen, actions, trace, log, stateView, sound, recorder, connection, run, toggle, tools};
