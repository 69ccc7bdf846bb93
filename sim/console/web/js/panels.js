// The control pages: keys, car, storage and clock, peers. Every button sends one scenario
// line through ctx.run(line); ctx.shortcut(key, label, line) registers a keyboard shortcut.

import {el, group, hex} from './dom.js';
import {buildProgramsGroup, watchPeers} from './programs.js';
import * as T from './tables.js';

function keyButton(ctx, {label, line, hint, key, codeText}) {
  const button = el('button', {title: hint ? `${line} — ${hint}` : line, onclick: () => ctx.run(line)},
    label, codeText ? el('span', {class: 'code'}, codeText) : null, key ? el('kbd', {}, key) : null);
  if (key) ctx.shortcut(key, label, line, button);
  return button;
}

function keyGrid(ctx, entries, className = 'keys') {
  return el('div', {class: className}, entries.map((entry) => keyButton(ctx, entry)));
}

function numberInput(value, min, max, attributes = {}) {
  return el('input', {type: 'number', value, min, max, ...attributes});
}

function int32Hex(value) {
  const v = Number(value) | 0;
  return [0, 8, 16, 24].map((shift) => ((v >>> shift) & 0xFF).toString(16).padStart(2, '0')).join('');
}

// ---- keys ----

export function buildKeysPage(root, ctx) {
  // Codes as the tables of the unit write them: Wardkeep's in hex, Homedeck's in decimal.
  const withLine = (word, k, text) => ({...k, line: `${word} ${text}`, codeText: text});
  const hard = T.FRONT_PANEL_KEYS.map((k) => withLine('hardkey', k, '0x' + k.code.toString(16)));
  const dash = T.DASHBOARD_KEYS.map((k) => withLine('hardkey', k, String(k.code)));
  const remote = T.REMOTE_KEYS.map((k) =>
    withLine('remote', k, k.code >= 112 && k.code <= 123 ? String(k.code) : '0x' + k.code.toString(16)));

  const customRemote = numberInput(0x73, 0, 0xFFFF);
  const dashMessage = el('select', {}, Array.from({length: 14}, (_, i) => el('option', {value: 1524 + i}, String(1524 + i))));
  const dashValue = numberInput(0, -2147483648, 4294967295);
  root.append(
    group('Front panel (WM_HARDKEY to Wardkeep)', keyGrid(ctx, hard)),
    group('Dashboard keys (acted on by Homedeck)', keyGrid(ctx, dash),
      el('div', {class: 'keys', style: 'margin-top:5px'}, T.DASH_MESSAGES.map((m) => keyButton(ctx, m))),
      el('div', {class: 'row'}, el('label', {}, 'dash'), dashMessage, dashValue,
        el('button', {onclick: () => ctx.run(`dash ${dashMessage.value} ${dashValue.value || 0}`)}, 'Send'))),
    group('Remote control (WM_REMOCON_KEY to all windows)', keyGrid(ctx, remote),
      el('div', {class: 'row'}, el('label', {}, 'Other code'), customRemote,
        el('button', {onclick: () => ctx.run(`remote ${customRemote.value || 0}`)}, 'Send'))),
    group('Power', keyGrid(ctx, T.POWER_BUTTONS, 'keys wide')));
}

// ---- car ----

export function buildCarPage(root, ctx) {
  const speed = el('input', {type: 'range', min: 0, max: 200, step: 1, value: 0, class: 'grow', 'aria-label': 'Vehicle speed'});
  const speedValue = el('span', {class: 'speed-value'}, '0 km/h');
  const fix = el('input', {type: 'checkbox', checked: true, id: 'gps-fix'});
  let speedTimer = 0;
  const speedLine = () => `speed ${speed.value}${fix.checked ? '' : ' nofix'}`;
  // While the slider moves, the speed goes out a few times a second; the final value always.
  const sendSpeed = (final) => {
    speedValue.textContent = `${speed.value} km/h`;
    clearTimeout(speedTimer);
    speedTimer = setTimeout(() => ctx.run(speedLine()), final ? 0 : 250);
  };
  speed.addEventListener('input', () => sendSpeed(false));
  speed.addEventListener('change', () => sendSpeed(true));
  fix.addEventListener('change', () => ctx.run(speedLine()));

  const detail = el('select', {}, T.CAMERA_DETAILS.map((d) => el('option', {value: d.value}, d.label)));
  detail.value = '2';
  const reverseOn = el('button', {onclick: () => ctx.run(`camera on ${detail.value}`), title: 'WM_AVINEVENT 1 with the detail'}, 'Reverse gear: camera on');
  ctx.shortcut('c', 'Reverse gear on/off', null, reverseOn,
    () => ctx.toggle((state) => (ctx.cameraOn(state) ? 'camera off' : `camera on ${detail.value}`)));
  const dimmerValue = numberInput(1, -2147483648, 4294967295);

  const value = numberInput(1, -2147483648, 2147483647, {title: 'value of the volume and brightness commands'});
  const destination = el('input', {value: '0000000000000000', size: 18, spellcheck: false, title: '8 bytes as 16 hex digits'});
  const carButton = (item) => el('button', {
    title: `copydata "HX_Wardkeep" ${item.code}${item.hint ? ' — ' + item.hint : ''}`,
    onclick: () => {
      let payload = '';
      if (item.payload === 'value') payload = ' ' + int32Hex(value.value);
      if (item.payload === 'destination') {
        const digits = destination.value.replace(/\s+/g, '');
        if (!/^[0-9a-fA-F]{16}$/.test(digits)) {
          ctx.warn('The destination is 8 bytes: 16 hex digits.');
          return;
        }
        payload = ' ' + digits.toLowerCase();
      }
      ctx.run(`copydata "HX_Wardkeep" ${item.code}${payload}`);
    },
  }, item.label, el('span', {class: 'code'}, String(item.code)));

  root.append(
    group('Vehicle speed (GPS)',
      el('div', {class: 'row'}, speed, speedValue),
      el('div', {class: 'row'}, fix, el('label', {for: 'gps-fix'}, 'GPS fix'),
        el('span', {class: 'grow'}),
        [0, 30, 60, 100].map((v) => el('button', {class: 'small', onclick: () => { speed.value = v; sendSpeed(true); }}, `${v}`)))),
    group('Reverse gear (rear camera)',
      el('div', {class: 'row'}, el('label', {}, 'Detail'), detail, reverseOn,
        el('button', {onclick: () => ctx.run('camera off'), title: 'WM_AVINEVENT 0'}, 'Camera off'))),
    group('Dimmer (WM_DIMMER)',
      el('div', {class: 'row'},
        el('button', {onclick: () => ctx.run('dimmer 1')}, 'Dimmer on'),
        el('button', {onclick: () => ctx.run('dimmer 0')}, 'Dimmer off'),
        dimmerValue, el('button', {onclick: () => ctx.run(`dimmer ${dimmerValue.value || 0}`)}, 'Send'))),
    group('Car-side commands (WM_COPYDATA to Wardkeep)',
      el('div', {class: 'row'}, el('label', {}, 'Value'), value, el('label', {}, 'Destination'), destination),
      T.CAR_COMMANDS.map((g) => el('details', {class: 'pad', open: g.group === 'Volume, display, keys'},
        el('summary', {}, g.group), el('div', {class: 'keys'}, g.items.map(carButton))))));
}

// ---- storage and clock ----

export function buildStoragePage(root, ctx) {
  const sdState = el('span', {class: 'badge'}, '?');
  const usbState = el('span', {class: 'badge'}, '?');
  const clockNow = el('span', {class: 'speed-value', id: 'clock-now'}, '--:--:--');
  const time = el('input', {type: 'time', step: 1, value: '10:00:00'});
  const setClock = () => {
    const t = time.value.length === 5 ? `${time.value}:00` : time.value;
    if (/^\d\d:\d\d:\d\d$/.test(t)) ctx.run(`clock ${t}`);
  };
  const sdToggle = () => ctx.toggle((state) => `card sd ${state?.hardware?.sd === false ? 'in' : 'out'}`);
  ctx.shortcut('s', 'SD card in/out', null, null, sdToggle);
  root.append(
    group('Storage',
      el('div', {class: 'row'}, el('label', {}, 'SD card'), sdState, el('span', {class: 'grow'}),
        el('button', {onclick: () => ctx.run('card sd in')}, 'Insert'),
        el('button', {onclick: () => ctx.run('card sd out')}, 'Remove')),
      el('div', {class: 'row'}, el('label', {}, 'USB disk'), usbState, el('span', {class: 'grow'}),
        el('button', {onclick: () => ctx.run('card usb in')}, 'Insert'),
        el('button', {onclick: () => ctx.run('card usb out')}, 'Remove'))),
    group('Clock (the unit\'s local time)',
      el('div', {class: 'row'}, el('label', {}, 'Now'), clockNow),
      el('div', {class: 'row'}, time, el('button', {onclick: setClock}, 'Set'),
        el('button', {onclick: () => {
          const d = new Date();
          const p = (n) => String(n).padStart(2, '0');
          time.value = `${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`;
          setClock();
        }}, 'Set to this computer\'s time')),
      el('p', {class: 'note'}, 'The date stays as it is; a scenario sets it before boot.')));
  ctx.onState((state) => {
    const hw = state.hardware || {};
    const show = (badge, inserted) => {
      badge.textContent = inserted === undefined ? '?' : inserted ? 'inserted' : 'out';
      badge.className = 'badge ' + (inserted ? 'on' : 'off');
    };
    show(sdState, hw.sd);
    show(usbState, hw.usb);
    const clock = state.unit?.clock || '';
    clockNow.textContent = clock.split(' ')[1] || clock || '--:--:--';
  });
}

// ---- peers ----

function post(window, message, w, l) {
  return `post "${window}" ${hex(message).toLowerCase()} ${w} ${l}`;
}

function voicePad(ctx) {
  const qualifier = el('input', {type: 'checkbox', id: 'voice-qualifier'});
  const lparam = (command) => (command | ((qualifier.checked ? 1 : 0) << 16)) >>> 0;
  const send = (g, command) => ctx.run(post(T.VOICE_WINDOW, T.STANDIN.voiceCommand, g, lparam(command)));
  const customGroup = numberInput(15, 0, 255);
  const customCommand = numberInput(1, 0, 65535);
  return [
    el('div', {class: 'row'}, qualifier, el('label', {for: 'voice-qualifier'}, 'qualifier 1 (high word of lParam)')),
    T.VOICE_GROUPS.map((g) => {
      const field = g.range ? numberInput(g.range.value, g.range.min, g.range.max) : null;
      return el('details', {class: 'pad'},
        el('summary', {}, `${g.group} ${g.name}`),
        el('div', {class: 'keys'}, g.commands.map(([command, label]) =>
          el('button', {onclick: () => send(g.group, command), title: `group ${g.group}, command ${command}`},
            label, el('span', {class: 'code'}, `${g.group}/${command}`)))),
        field ? el('div', {class: 'row'}, el('label', {}, g.range.label), field,
          el('button', {onclick: () => send(g.group, Number(field.value) || 0)}, 'Send')) : null);
    }),
    el('div', {class: 'row'}, el('label', {}, 'Group'), customGroup, el('label', {}, 'command'), customCommand,
      el('button', {onclick: () => send(Number(customGroup.value) || 0, Number(customCommand.value) || 0)}, 'Send')),
  ];
}

export function buildPeersPage(root, ctx) {
  const naviVolume = numberInput(3, 0, 5);
  const bmCode = numberInput(1011, 0, 65535);
  const bmValue = numberInput(0, -2147483648, 2147483647);
  const phoneMode = numberInput(0, 0, 65535);
  // Each group talks to one program's window: it is usable while that window exists.
  const peer = (window, node) => {
    node.dataset.window = window;
    return node;
  };
  root.append(
    peer(T.NAVI_WINDOW, group(`Navigation stand-in ("${T.NAVI_WINDOW}")`,
      el('div', {class: 'keys wide'}, T.NAVI_ACTIONS.map((a) =>
        keyButton(ctx, {label: a.label, line: post(T.NAVI_WINDOW, a.message, a.w, 0)}))),
      el('div', {class: 'row'}, el('label', {}, 'Volume step'), naviVolume,
        el('button', {onclick: () => ctx.run(post(T.NAVI_WINDOW, T.STANDIN.naviVolume, Number(naviVolume.value) || 0, 0))}, 'Volume change')),
      el('div', {class: 'row'}, el('label', {}, 'BM_* code'), bmCode, el('label', {}, 'value'), bmValue,
        el('button', {onclick: () => ctx.run(post(T.NAVI_WINDOW, T.STANDIN.naviNotify, Number(bmCode.value) || 0, Number(bmValue.value) || 0))}, 'Notify')))),
    peer(T.VOICE_WINDOW, group(`Voice commands ("${T.VOICE_WINDOW}" sends VANTOR_VOICECOMMAND)`, voicePad(ctx))),
    peer(T.PHONE_WINDOW, group(`Phone link ("${T.PHONE_WINDOW}" sends XLK_MESSAGE)`,
      el('div', {class: 'keys wide'}, T.PHONE_STATES.map((s) => el('button', {
        title: `XLK_MESSAGE (${hex(s.kind)}, ${hex(s.state)})`,
        onclick: () => ctx.run(post(T.PHONE_WINDOW, T.STANDIN.phoneLinkState, hex(s.kind).toLowerCase(),
          s.kind === 0xA000 ? Number(phoneMode.value) || 0 : hex(s.state).toLowerCase())),
      }, s.label))),
      el('div', {class: 'row'}, el('label', {}, 'NAVI_MAIN mode'), phoneMode))),
    peer(T.DMB_WINDOW, group(`DMB antenna ("${T.DMB_WINDOW}" sends ANTENNA_LEVEL)`,
      el('div', {class: 'keys wide'}, T.ANTENNA_LEVELS.map((level) =>
        keyButton(ctx, {label: level === 99 ? 'No reception' : `Level ${level}`, line: post(T.DMB_WINDOW, T.STANDIN.dmbAntenna, level, 0)}))))),
    peer(T.POPUP_WINDOW, group(`Message popup ("${T.POPUP_WINDOW}")`,
      el('div', {class: 'keys wide'},
        keyButton(ctx, {label: 'Answer Yes', line: post(T.POPUP_WINDOW, T.STANDIN.popupAnswer, 1, 0)}),
        keyButton(ctx, {label: 'Answer No', line: post(T.POPUP_WINDOW, T.STANDIN.popupAnswer, 0, 0)})))),
    buildProgramsGroup(ctx));
  watchPeers(root, ctx);
}
