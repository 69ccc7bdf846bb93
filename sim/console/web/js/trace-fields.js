// The fields of a trace line, for the filters: who did it (program), to which window, and which
// message, and the unit's own numbered messages by name.
//
//     1310 send Homedeck.exe -> "HX_Wardkeep" GET_Wardkeep_INFO 100 0 = 8
//     1320 post unit -> "HX_Wardkeep" 1528 153 0          (1528 is WM_HARDKEY)
//     1400 copydata car -> "HX_Wardkeep" dw=7029 len=4 01000000 = 0
//     1003 window+ Homedeck.exe "HX_HOMEDECK" class="Afx:0:0:0:0"
//     2000 input down 120 300 -> "BrowserWnd"
//     2100 refused send unit -> "HX_Wardkeep" WM_COPYDATA 0 1094795585: a pointer of unit is ...

import {MESSAGE_NAMES} from './tables.js';

const MESSAGE_KINDS = new Set(['send', 'post', 'notify']);
// Events whose second word is the program they concern.
const PROGRAM_KINDS = new Set(['send', 'post', 'notify', 'copydata', 'start', 'exit', 'window+', 'window-', 'title',
  'show', 'hide', 'enable', 'disable', 'foreground', 'io', 'reg']);
const MESSAGE_LINE = /^\s*\d+ (send|post|notify) (\S+) -> ("(?:[^"\\]|\\.)*"|\S+) (\S+)/;
// A message the kernel refused for its pointer: the kind of the call, then the same fields.
const REFUSED_LINE = /^\s*\d+ refused (send|post|notify|copydata) (\S+) -> ("(?:[^"\\]|\\.)*"|\S+) (\S+)/;

function firstQuoted(text) {
  const match = /"((?:[^"\\]|\\.)*)"/.exec(text);
  return match ? match[1] : '';
}

// {kind, program, window, message, name}: name is the unit's name of a numbered message.
export function traceFields(line) {
  const words = line.trim().split(/\s+/);
  const kind = words[1] || '';
  const refused = kind === 'refused' ? REFUSED_LINE.exec(line) : null;
  if (refused) {
    const message = refused[1] === 'copydata' ? 'WM_COPYDATA' : refused[4];
    return {kind, program: refused[2], window: firstQuoted(refused[3]), message, name: MESSAGE_NAMES[message] || ''};
  }
  const program = PROGRAM_KINDS.has(kind) ? words[2] || '' : kind === 'input' ? 'input' : kind;
  const arrow = line.indexOf(' -> ');
  let window = '';
  if (arrow >= 0) window = firstQuoted(line.slice(arrow));
  else if (kind !== 'start') window = firstQuoted(line);
  let message = '';
  let name = '';
  const m = MESSAGE_KINDS.has(kind) ? MESSAGE_LINE.exec(line) : null;
  if (m) {
    message = m[4];
    name = MESSAGE_NAMES[message] || '';
  } else if (kind === 'copydata') {
    message = `WM_COPYDATA ${words.find((w) => w.startsWith('dw=')) || ''}`.trim();
  }
  return {kind, program, window, message, name};
}

// A filter field's text: terms separated by commas; a term that starts with "-" or "!" hides the
// lines it matches. "GPS_INFO" keeps only those lines, "-GPS_INFO" hides them, "post, -1528"
// keeps the posts other than 1528.
export function parseFilter(text) {
  const terms = String(text || '').toLowerCase().split(',').map((t) => t.trim()).filter(Boolean);
  const include = [];
  const exclude = [];
  for (const term of terms) {
    if (term[0] === '-' || term[0] === '!') {
      if (term.length > 1) exclude.push(term.slice(1).trim());
    } else {
      include.push(term);
    }
  }
  return {include, exclude};
}

// True when `value` (a field's text, any case) passes the parsed filter.
export function passes(filter, value) {
  const text = value.toLowerCase();
  if (filter.exclude.some((t) => text.includes(t))) return false;
  return filter.include.length === 0 || filter.include.some((t) => text.includes(t));
}

// The trace line as shown: a numbered message the unit knows carries its name.
export function renderTrace(line) {
  const fields = traceFields(line);
  if (!fields.name) return line;
  const at = line.indexOf(` ${fields.message} `, line.indexOf(' -> '));
  if (at < 0) return line;
  const out = document.createDocumentFragment();
  const end = at + 1 + fields.message.length;
  out.append(line.slice(0, end));
  const name = document.createElement('span');
  name.className = 'msg-name';
  name.textContent = ` ${fields.name}`;
  out.append(name, line.slice(end));
  return out;
}
