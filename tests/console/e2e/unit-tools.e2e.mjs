// The console's tools on a real unit (`unit run ROOT` must be serving it), in a real browser:
// the whole trace as a download, the inspector, the sequence chart, the unit-clock bar, the
// timeline of a replayed scenario and continuing live from it. Asserts what the page shows,
// never how fast.
//   run-unit.sh URL [SHOTS_DIR]

import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {after, before, describe, test} from 'node:test';
import {consoleFetch, screenPoint, until} from './browser.mjs';
import {DMB_BUTTON, eventually, line, openConsole, shot, url} from './unit-api.mjs';

// Moves the timeline's slider as a drag would.
function scrub(page, ms) {
  return page.$eval('#timeline-slider', (s, v) => {
    s.value = String(v);
    s.dispatchEvent(new Event('input', {bubbles: true}));
  }, ms);
}

// Opens a scenario in the timeline and scrubs to `ms` of it.
async function travel(page, name, scenario, endMs, ms) {
  await page.setInputFiles('#scenario-file', {name, mimeType: 'text/plain', buffer: Buffer.from(scenario)});
  await until(page, 'the timeline', (end) => document.getElementById('timeline-slider').max === end, String(endMs), 30000);
  await scrub(page, ms);
  const banner = `at ${(ms / 1000).toFixed(3)} s`;
  await until(page, `the replay ${banner}`, (b) => document.getElementById('replay-banner').textContent.includes(b), banner, 30000);
}

describe('the console tools of a running unit', {skip: !url && 'UNIT_CONSOLE_URL is not set'}, () => {
  let browser;
  let page;

  before(async () => {
    ({browser, page} = await openConsole());
    await eventually('expect enabled "BrowserWnd"');
  });

  after(async () => {
    // Whatever a test left behind, the unit goes on at the real pace.
    await consoleFetch(url, '/api/clock', {method: 'POST', body: 'real'}).catch(() => {});
    await browser?.close();
  });

  test('the whole trace downloads from the start of the run', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace')]);
    const text = await readFile(await download.path(), 'utf8');
    const lines = text.split('\n').filter(Boolean);
    // The run's first lines are there (the boot), not only the latest.
    assert.match(lines[0], /^\s*\d+ /);
    assert.ok(lines.some((l) => /start Homedeck\.exe pid=1/.test(l)), 'the boot is in the download');
    assert.ok(lines.length >= (await page.evaluate(() => window.unitConsole.trace.text().length)) - 50);
  });

  test('the inspector names the window under the pointer and a click copies a line', async () => {
    await page.click('#inspect');
    const p = await screenPoint(page, DMB_BUTTON.x, DMB_BUTTON.y);
    await page.mouse.move(p.x, p.y);
    await until(page, 'the inspector box', () => document.getElementById('inspect-info').style.display === 'block');
    const info = await page.textContent('#inspect-info');
    assert.match(info, new RegExp(`^${DMB_BUTTON.x}, ${DMB_BUTTON.y} `));
    assert.match(info, /"BrowserWnd"/);
    assert.match(info, /Homedeck\.exe/);
    await shot(page, 'console-inspector.png');
    await page.mouse.click(p.x, p.y);
    assert.equal(await page.inputValue('#line-input'), `tap ${DMB_BUTTON.x} ${DMB_BUTTON.y}`);
    await page.keyboard.down('Shift');
    await page.mouse.click(p.x, p.y);
    await page.keyboard.up('Shift');
    const pixel = await page.inputValue('#line-input');
    assert.match(pixel, new RegExp(`^expect pixel ${DMB_BUTTON.x} ${DMB_BUTTON.y} [0-9A-F]{6}$`));
    // What the inspector read is what the unit has there.
    assert.equal((await line(pixel)).ok, true, pixel);
    await page.keyboard.down('Alt');
    await page.mouse.click(p.x, p.y);
    await page.keyboard.up('Alt');
    assert.equal(await page.inputValue('#line-input'), 'expect visible "BrowserWnd"');
    // The click went to the inspector, not to the unit: DMB did not start.
    assert.equal((await line('expect no window "DMB_MAIN"')).ok, true);
    await page.click('#inspect');
  });

  test('a window chosen in the State list is outlined on the screen', async () => {
    await page.getByRole('button', {name: 'State'}).click();
    const row = page.locator('#page-state tr[data-hwnd]', {hasText: '"HX_HOMEDECK"'}).first();
    await row.click();
    await until(page, 'the outline', () => document.getElementById('chosen-box').style.display === 'block');
    const box = await page.locator('#chosen-box').boundingBox();
    const canvas = await page.locator('#screen').boundingBox();
    // The frame covers the screen.
    assert.ok(Math.abs(box.width - canvas.width) <= 3 && Math.abs(box.height - canvas.height) <= 3, JSON.stringify({box, canvas}));
  });

  test('the sequence chart draws lanes and folds the repeated broadcast', async () => {
    await page.click('#chart-tab');
    await until(page, 'chart rows', () => document.querySelectorAll('#chart svg g.row').length > 3, undefined, 20000);
    const lanes = await page.$$eval('#chart .lane-head', (n) => n.map((x) => x.textContent));
    assert.ok(lanes.includes('Homedeck.exe') && lanes.includes('Wardkeep.exe'), lanes.join(', '));
    // GPS_INFO goes to every top-level window each second: one row per broadcast, with a count.
    await until(page, 'a folded GPS_INFO row', () =>
      [...document.querySelectorAll('#chart g.row[data-message="GPS_INFO"]')].some((g) => /×\d+/.test(g.textContent) || /windows/.test(g.textContent)),
    undefined, 20000);
    await shot(page, 'console-chart.png');
    await page.getByRole('button', {name: 'Message trace'}).click();
  });

  test('the clock bar pauses, steps and runs until a time of day', async () => {
    await page.click('button[data-pace="pause"]');
    await until(page, 'paused', () => document.getElementById('pace-note').dataset.pace === 'paused');
    const clock = async () => (await (await consoleFetch(url, '/api/clock')).json());
    const held = await clock();
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal((await clock()).uptimeMs, held.uptimeMs, 'unit time stands still while paused');
    await page.click('button[data-pace="step"]');
    await until(page, 'unit time moved by the step', (t) => fetch('/api/clock').then((r) => r.json()).then((c) => c.uptimeMs > t), held.uptimeMs);
    // Run to the next full 10 minutes of the unit's clock, then it pauses there.
    const now = (await clock()).clock.slice(11, 16);
    const [h, m] = now.split(':').map(Number);
    const target = `${String((h + (m >= 50 ? 1 : 0)) % 24).padStart(2, '0')}:${String((Math.floor(m / 10) * 10 + 10) % 60).padStart(2, '0')}`;
    await page.fill('#run-until', target);
    await page.click('#run-until-go');
    await until(page, `paused at ${target}`, (t) => fetch('/api/clock').then((r) => r.json())
      .then((c) => c.pace === 'paused' && c.clock.slice(11, 16) === t), target, 60000);
    await shot(page, 'console-clock.png');
    await page.click('button[data-pace="real"]');
    await until(page, 'real time', () => document.getElementById('pace-note').dataset.pace === 'real');
  });

  test('a scenario opened in the console gets a timeline to travel along', async () => {
    const scenario = 'boot\nwait 6000\nhardkey 0x78\nwait 1000\nexpect visible "HX_Wardkeep"\nwait 3000\n';
    // Scrub into the two seconds the volume bar shows.
    await travel(page, 'volume.scn', scenario, 10000, 6500);
    const state = await page.textContent('#replay-state');
    const windows = JSON.parse(state).windows;
    assert.equal(windows.find((w) => w.title === 'HX_Wardkeep')?.visible, true);
    assert.match(await page.textContent('#replay-trace'), /unit -> "HX_Wardkeep" (1528|WM_HARDKEY) /);
    assert.ok(await page.evaluate(() => document.getElementById('replay-screen').src.startsWith('data:image/png')));
    await shot(page, 'console-timeline.png');
    // Back to before the key: no bar, and nothing after 6 s in the trace.
    await scrub(page, 3000);
    await until(page, 'the replay at 3 s', () => /at 3\.000 s/.test(document.getElementById('replay-banner').textContent), undefined, 30000);
    const early = JSON.parse(await page.textContent('#replay-state')).windows;
    assert.notEqual(early.find((w) => w.title === 'HX_Wardkeep')?.visible, true);
    assert.doesNotMatch(await page.textContent('#replay-trace'), /unit -> "HX_Wardkeep" (1528|WM_HARDKEY) /);
    await page.click('#replay-close');
  });

  test('continuing live from a scrubbed instant makes the replayed unit the live one', async () => {
    // The volume key at 6 s, then the bar has gone by 9 s: the home screen with the volume
    // changed. The replay starts from the live unit's files, so the key goes the way that can
    // still change the volume (earlier tests may have left it at the top).
    const live = await (await consoleFetch(url, '/api/state')).json();
    const key = live.hardware.wavevolume === 0xFFFFFFFF ? '0x79' : '0x78';
    const scenario = `boot\nwait 6000\nhardkey ${key}\nwait 5000\n`;
    await travel(page, 'onward.scn', scenario, 11000, 9000);
    const replayed = JSON.parse(await page.textContent('#replay-state'));
    const before = await (await consoleFetch(url, '/api/state')).json();
    assert.notEqual(before.hardware.wavevolume, replayed.hardware.wavevolume, 'the volume key makes a difference');
    await page.click('#record');
    await page.click('#replay-continue');
    await until(page, 'the live view again', () => !document.getElementById('timeline').classList.contains('on'), undefined, 30000);

    // The State and the unit are the replayed unit's, going on from 9 s at the real pace.
    const state = await (await consoleFetch(url, '/api/state')).json();
    assert.equal(state.hardware.wavevolume, replayed.hardware.wavevolume);
    assert.ok(state.unit.uptimeMs >= 9000 && state.unit.uptimeMs < before.unit.uptimeMs, JSON.stringify(state.unit));
    assert.notEqual(state.unit.root, before.unit.root, 'it runs on its copy of the root');
    await until(page, 'the State tab on the replayed unit', (ms) => window.unitConsole.stateView.state?.unit?.uptimeMs >= ms &&
      window.unitConsole.stateView.state.unit.uptimeMs < ms + 60000, 9000, 20000);
    const clock = await (await consoleFetch(url, '/api/clock')).json();
    assert.equal(clock.pace, 'real');
    await new Promise((r) => setTimeout(r, 1500));
    assert.ok((await (await consoleFetch(url, '/api/clock')).json()).uptimeMs >= clock.uptimeMs + 1000, 'unit time follows the wall clock');

    // The screen shows what the replay showed there (the picture of the timeline, pixel for pixel
    // but for a few, such as the clock's digits at a minute's turn).
    await until(page, 'the live screen of the replayed unit', () => {
      const live = window.unitConsole.screen.canvas;
      const image = document.getElementById('replay-screen');
      const copy = Object.assign(document.createElement('canvas'), {width: live.width, height: live.height});
      const g = copy.getContext('2d');
      g.drawImage(image, 0, 0);
      const a = g.getImageData(0, 0, live.width, live.height).data;
      const b = live.getContext('2d').getImageData(0, 0, live.width, live.height).data;
      let differ = 0;
      for (let i = 0; i < a.length; i += 4) differ += a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] ? 1 : 0;
      return differ < (live.width * live.height) / 200;
    }, undefined, 20000);
    // The trace marks where the live run goes on from the replay.
    await until(page, 'the marker in the trace', () => window.unitConsole.trace.text().some((l) =>
      / unit live from here: the replay of onward\.scn at 9000 ms$/.test(l)), undefined, 20000);
    await shot(page, 'console-continue-live.png');

    // A tap still works, and the recording made meanwhile replays to the same unit.
    const p = await screenPoint(page, DMB_BUTTON.x, DMB_BUTTON.y);
    await page.mouse.click(p.x, p.y);
    await eventually('expect window "DMB_MAIN"');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    const recording = await readFile(await download.path(), 'utf8');
    assert.match(recording, new RegExp(`^boot\nwait 6000\nhardkey ${key}\n# wait 5000: the unit went on live after 3000 ms of it\nwait 3000\n`, 'm'));
    assert.match(recording, new RegExp(`^tap ${DMB_BUTTON.x} ${DMB_BUTTON.y}$`, 'm'));
    // (with time for DMB to come up after the tap, as it had live)
    const again = await (await consoleFetch(url, '/api/replay?at=end&name=recording.scn',
      {method: 'POST', body: recording + 'wait 5000\n'})).json();
    assert.ok(again.state.windows.some((w) => w.title === 'DMB_MAIN'), `${again.message}\n${recording}`);
    // (Its volume is not compared: this replay starts from the continued unit's files, which
    // hold the volume key's change already, so the key moves the volume once more.)
  });
});
