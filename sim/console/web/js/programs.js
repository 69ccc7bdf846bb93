// The programs of the unit on the Peers page: each stand-in's buttons are usable only while its
// window exists (a message to a missing window can only fail), with the reason on them, and
// every program of the deployment table can be started, closed (WM_CLOSE to its window) and
// killed from here.

import {el, group} from './dom.js';

function windowTitles(state) {
  const titles = new Set();
  for (const w of state?.windows || []) if (w.title) titles.add(w.title.toLowerCase());
  return titles;
}

// Disables the buttons of every [data-window] group of `root` whose window is missing.
export function watchPeers(root, ctx) {
  ctx.onState((state) => {
    if (!state?.windows) return;
    const titles = windowTitles(state);
    for (const peer of root.querySelectorAll('[data-window]')) {
      const title = peer.dataset.window;
      const running = titles.has(title.toLowerCase());
      const reason = `"${title}" is not running: start its program under Programs of the unit`;
      peer.classList.toggle('absent', !running);
      for (const button of peer.querySelectorAll('button')) {
        if (button.dataset.tip === undefined) button.dataset.tip = button.title;
        button.disabled = !running;
        button.title = running ? button.dataset.tip : reason;
      }
      let note = peer.querySelector(':scope > .peer-note');
      if (!running && !note) {
        note = el('p', {class: 'note peer-note'});
        peer.querySelector('h3').after(note);
      }
      if (note) {
        note.hidden = running;
        note.textContent = running ? '' : reason;
      }
    }
  });
}

function programRow(ctx, program, titles) {
  const running = program.pids.length > 0;
  const shown = program.title && titles.has(program.title.toLowerCase());
  const state = !program.installed ? 'not installed' : running ? `pid ${program.pids.join(', ')}` : 'off';
  const button = (label, line, enabled, why) => el('button', {class: 'small', disabled: !enabled,
    title: enabled ? line : why, onclick: () => ctx.run(line)}, label);
  return el('tr', {class: running ? 'running' : '', dataset: {exe: program.exe}},
    el('td', {class: 'mono', title: program.path}, program.exe,
      program.title ? el('span', {class: 'program-window'}, `"${program.title}"`) : null),
    el('td', {class: 'program-state'}, state),
    el('td', {class: 'program-actions'},
      button('Start', `start "${program.path}"`, program.installed && !running,
        program.installed ? `${program.exe} is running already` : `${program.path} is not in the device tree`),
      button('Close', `close "${program.title}"`, shown, `no window "${program.title}" is open`),
      button('Kill', `kill ${program.exe}`, running, `${program.exe} is not running`)));
}

export function buildProgramsGroup(ctx) {
  const body = el('tbody');
  const table = el('table', {class: 'grid programs'},
    el('thead', {}, el('tr', {}, el('th', {}, 'Program and window'), el('th', {}, 'State'), el('th', {}, ''))),
    body);
  let shown = '';
  ctx.onState((state) => {
    if (!Array.isArray(state?.deployment)) return;
    const titles = windowTitles(state);
    // Rebuilt only when something changed, so a button is not replaced under the pointer.
    const key = JSON.stringify([state.deployment, [...titles]]);
    if (key === shown) return;
    shown = key;
    body.replaceChildren(...state.deployment.map((p) => programRow(ctx, p, titles)));
  });
  return el('div', {id: 'programs'}, group('Programs of the unit (the deployment table)',
    el('p', {class: 'note'}, 'Start runs the program from its path, Close posts WM_CLOSE to its window, Kill ends every copy.'),
    table));
}
