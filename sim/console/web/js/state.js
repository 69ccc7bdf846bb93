// The State page: Wardkeep's settings record field by field, the hardware, the running
// programs and the window stack, from GET /api/state. Refreshed while the page is shown and
// after every action.

import {el, clear} from './dom.js';
import {bytesOfHex, decodeRecord, formatValue, recordValid} from './settings-record.js';

const HARDWARE_LABELS = {
  volumelevel: 'Volume level (as saved)', wavevolume: 'Volume word (wave out)', mute: 'Mute (as saved)',
  brightness: 'Brightness', lcd: 'LCD power', audiosource: 'Audio routing', avin: 'AV input',
  avinrect: 'AV-input rectangle', avinvolume: 'AV-input volume', fmtpower: 'FM transmitter power',
  fmtfreq: 'FM transmitter frequency (MHz)', remocon: 'Remote receiver', rearcam: 'Rear camera',
  bootingdone: 'Booting done', resets: 'System resets', calibrations: 'Touch calibrations',
  sd: 'SD card', usb: 'USB disk', speedkmh: 'Vehicle speed (km/h)', gpsfix: 'GPS fix', dimmer: 'Dimmer (WM_DIMMER)',
  settingssaved: 'Settings being saved',
};
// The deployment table is shown on the Peers page, with its buttons.
const KNOWN = new Set(['unit', 'settings', 'settingsSaving', 'hardware', 'programs', 'windows', 'deployment']);

function show(value) {
  if (value === true) return 'yes';
  if (value === false) return 'no';
  if (value === null || value === undefined) return '—';
  if (typeof value === 'object') return JSON.stringify(value);
  if (typeof value === 'number' && !Number.isInteger(value)) return String(Number(value.toFixed(3)));
  return String(value);
}

function flag(on, letter, title) {
  return el('span', {class: 'flag' + (on ? ' on' : ''), title}, on ? letter : '·');
}

export class StateView {
  constructor(root) {
    this.root = root;
    this.state = null;
    this.listeners = [];
    this.visible = false;
    this.loading = false;
    this.time = el('span', {class: 'state-time'});
    this.body = el('div');
    root.append(el('div', {class: 'row'},
      el('button', {class: 'small', onclick: () => this.refresh()}, 'Refresh'), this.time), this.body);
    // Also while another page is shown: the storage page and the clock use the state too.
    setInterval(() => this.refresh(), 2000);
  }

  onState(fn) { this.listeners.push(fn); }

  setVisible(visible) {
    this.visible = visible;
    if (visible) this.refresh();
  }

  // Reads the state now, also while a refresh is under way or the page is hidden; resolves to it.
  async fetchNow() {
    const response = await fetch('/api/state', {cache: 'no-store'});
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const state = await response.json();
    this.update(state);
    return state;
  }

  async refresh() {
    if (this.loading || document.hidden) return;
    this.loading = true;
    try {
      const response = await fetch('/api/state', {cache: 'no-store'});
      if (response.ok) this.update(await response.json());
    } catch {
      // the console is away; the connection indicator says so
    } finally {
      this.loading = false;
    }
  }

  update(state) {
    this.state = state;
    this.time.textContent = `read at ${new Date().toLocaleTimeString()}`;
    for (const fn of this.listeners) fn(state);
    if (this.visible) this.render(state);
  }

  render(state) {
    const parts = [];
    if (state.unit) parts.push(this.section('Unit', this.keyValues(state.unit)));
    const saving = this.saving(state.settingsSaving);
    parts.push(this.section('Settings record (CSharedInfo)', saving ? el('div', {}, saving, this.settings(state.settings))
      : this.settings(state.settings)));
    if (state.hardware) {
      parts.push(this.section('Hardware (each row is a field of expect device)',
        this.keyValues(state.hardware, HARDWARE_LABELS)));
    }
    if (state.programs) parts.push(this.section(`Programs (${state.programs.length})`, this.programs(state.programs)));
    if (state.windows) parts.push(this.section(`Windows, front to back (${state.windows.length})`, this.windows(state.windows)));
    for (const [key, value] of Object.entries(state)) {
      if (!KNOWN.has(key)) parts.push(this.section(key, el('pre', {class: 'lines'}, JSON.stringify(value, null, 2))));
    }
    const scroll = this.root.scrollTop;
    clear(this.body).append(...parts);
    this.root.scrollTop = scroll;
  }

  section(title, content) {
    return el('div', {class: 'group'}, el('h3', {}, title), content);
  }

  keyValues(object, labels = {}) {
    return el('table', {class: 'kv'}, Object.entries(object).map(([key, value]) =>
      el('tr', {}, el('td', {title: labels[key] ? `expect device ${key} …` : key}, labels[key] || key),
        el('td', {class: 'mono'}, show(value)))));
  }

  // Wardkeep's failed saves: every change made meanwhile is lost at the next power-on.
  saving(saving) {
    if (!saving || saving.saved !== false) return null;
    const count = saving.failures > 1 ? `, ${saving.failures} saves in a row` : '';
    return el('p', {class: 'bad', id: 'settings-unsaved'},
      `settings are not being saved: ${saving.reason || 'no reason given'} (since ${saving.sinceMs} ms${count})`);
  }

  settings(settings) {
    if (!settings || !settings.hex) return el('p', {class: 'note'}, 'The settings record cannot be read now.');
    const bytes = bytesOfHex(settings.hex);
    if (!bytes) return el('p', {class: 'note'}, 'The settings record is not readable hex.');
    const fields = decodeRecord(bytes);
    const note = [`${bytes.length} bytes, from ${settings.source || 'the unit'}.`];
    if (bytes.length !== 96) note.push(' The record is 96 bytes long: this one is not.');
    if (!recordValid(fields)) note.push(' Out of range: Wardkeep would load the defaults instead.');
    return el('div', {},
      el('p', {class: 'note'}, note.join('')),
      el('table', {class: 'grid'},
        el('tr', {}, el('th', {class: 'num'}, 'Off'), el('th', {}, 'Field'), el('th', {class: 'num'}, 'Value'),
          el('th', {class: 'num'}, 'Default'), el('th', {}, 'Meaning')),
        fields.map((f) => el('tr', {class: !f.valid ? 'bad' : f.value !== null && f.value !== f.def ? 'changed' : ''},
          el('td', {class: 'num'}, String(f.offset)), el('td', {class: 'mono'}, f.name),
          el('td', {class: 'num', title: f.ranged ? `valid ${f.min}..${f.max}` : 'any value'}, formatValue(f, f.value)),
          el('td', {class: 'num'}, formatValue(f, f.def)), el('td', {}, f.meaning)))));
  }

  programs(programs) {
    return el('table', {class: 'grid'},
      el('tr', {}, el('th', {class: 'num'}, 'pid'), el('th', {class: 'num'}, 'host pid'), el('th', {}, 'Program'), el('th', {}, '')),
      programs.map((p) => el('tr', {class: p.hung ? 'bad' : ''},
        el('td', {class: 'num'}, show(p.pid)), el('td', {class: 'num'}, show(p.hostPid)),
        el('td', {class: 'mono', title: p.path || ''}, p.exe || p.path || '?'),
        el('td', {}, p.hung ? 'not answering' : ''))));
  }

  windows(windows) {
    const rows = [];
    const add = (w, child) => {
      rows.push(el('tr', {class: (child ? 'child ' : '') + 'window-row', dataset: {hwnd: String(w.hwnd)}},
        el('td', {class: 'mono'}, w.title ? `"${w.title}"` : '(no title)'),
        el('td', {class: 'mono'}, w.class || ''),
        el('td', {class: 'num'}, show(w.pid)),
        el('td', {}, flag(w.visible, 'V', 'visible'), flag(w.enabled, 'E', 'enabled'), flag(w.foreground, 'F', 'foreground')),
        el('td', {class: 'mono'}, Array.isArray(w.rect) ? w.rect.join(',') : '')));
      for (const c of w.children || []) add(c, true);
    };
    windows.forEach((w) => add(w, false));
    return el('table', {class: 'grid'},
      el('tr', {}, el('th', {}, 'Title'), el('th', {}, 'Class'), el('th', {class: 'num'}, 'pid'),
        el('th', {}, 'Flags'), el('th', {}, 'Rect')), rows);
  }
}
