// The console of a real unit in a real browser (`unit run ROOT` must be serving it):
//   run-unit.sh URL_WITH_TOKEN [SHOTS_DIR]
// Opens the console (the address with its token), sees a request without the token refused,
// waits for the home screen, clicks the DMB button on the screen canvas and
// sees the DMB stand-in on screen and in the trace, presses volume up and sees the volume bar
// in a screenshot, takes the SD card out and in and sees its indicator change. With a
// SHOTS_DIR it leaves screenshots of the console there (for the README's docs/). Then the
// defects a new user hit, on the real unit: the message filters, every device field in the
// state and in `expect device`, refused screenshot and endless wait lines, the LCD off on the
// canvas, the peers' buttons and the Programs table, the camera shortcut, a second tab, and
// Reset as a `reboot`.

import assert from 'node:assert/strict';
import {writeFile} from 'node:fs/promises';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {consoleFetch, screenPoint, until} from './browser.mjs';
import {DMB_BUTTON, eventually, line, openConsole, shot, shots, url} from './unit-api.mjs';

// Where the home screen and the volume bar put things (the unit's own layout).
const VOLUME_BAR = {x: 60, y: 199, width: 680, height: 83};
const SD_INDICATOR = {x: 711, y: 17, width: 30, height: 20};

// Page helpers: keep the canvas pixels of a region under a name, and count how many of them
// differ now.
function installPixelHelpers(page) {
  return page.evaluate(() => {
    const read = (b) => document.getElementById('screen').getContext('2d').getImageData(b.x, b.y, b.width, b.height).data;
    window.kept = {};
    window.keepRegion = (name, box) => { window.kept[name] = read(box); };
    window.changedPixels = (name, box) => {
      const now = read(box);
      const old = window.kept[name];
      let count = 0;
      for (let i = 0; i < now.length; i += 4)
        if (now[i] !== old[i] || now[i + 1] !== old[i + 1] || now[i + 2] !== old[i + 2]) count++;
      return count;
    };
  });
}

const keep = (page, name, box) => page.evaluate(([n, b]) => window.keepRegion(n, b), [name, box]);
const changed = (page, name, box) => page.evaluate(([n, b]) => window.changedPixels(n, b), [name, box]);

// Waits until more than `min` pixels of the region differ from those kept under the name
// (or, with min < 0, until none does).
function untilChanged(page, name, box, min, what) {
  return until(page, what, ([n, b, m]) => (m < 0 ? window.changedPixels(n, b) === 0 : window.changedPixels(n, b) > m),
    [name, box, min], 20000);
}

const SCREEN = {x: 0, y: 0, width: 800, height: 480};

describe('the console of a running unit', {skip: !url && 'UNIT_CONSOLE_URL is not set'}, () => {
  let browser;
  let page;

  before(async () => {
    ({browser, page} = await openConsole());
    await installPixelHelpers(page);
  });

  after(async () => browser?.close());

  test('the home screen is shown', async () => {
    await page.waitForTimeout(1500);  // the first-screen decision of Homedeck is taken by then
    await shot(page, 'console-home.png');
  });

  test('a request without the console\'s token is refused: the order is not carried out', async () => {
    const bare = new URL('/', url);
    const kill = await fetch(new URL('/api/line', bare), {method: 'POST', body: 'kill Wardkeep.exe'});
    assert.equal(kill.status, 403);
    assert.match((await kill.json()).message, /needs its access token/);
    assert.equal((await fetch(bare)).status, 403);
    assert.equal((await line('expect process Wardkeep.exe')).ok, true, 'Wardkeep was killed');
  });

  test('a click on the DMB button starts the DMB stand-in', async () => {
    // The home screen takes touches once Homedeck has enabled it, a few seconds after boot.
    await eventually('expect enabled "BrowserWnd"');
    await keep(page, 'home', SCREEN);
    const p = await screenPoint(page, DMB_BUTTON.x, DMB_BUTTON.y);
    await page.mouse.click(p.x, p.y);
    await eventually('expect window "DMB_MAIN"');
    await until(page, 'DMB_MAIN in the trace', () =>
      window.unitConsole.trace.text().some((l) => l.includes('DMB_MAIN')), undefined, 20000);
    // The stand-in's placeholder covers the screen.
    await untilChanged(page, 'home', SCREEN, (800 * 480) / 4, 'the DMB stand-in on the screen');
    await shot(page, 'console-dmb.png');
    await line('close "DMB_MAIN"');
    await eventually('expect no window "DMB_MAIN"');
  });

  test('volume up shows the volume bar in a screenshot', async () => {
    await page.waitForTimeout(2500);  // any bar from before has hidden itself
    await keep(page, 'no bar', VOLUME_BAR);
    await page.getByRole('button', {name: /^Vol \+.*0x78/}).click();
    await eventually('expect visible "HX_Wardkeep"', 5000);
    await untilChanged(page, 'no bar', VOLUME_BAR, (VOLUME_BAR.width * VOLUME_BAR.height) / 4, 'the volume bar on the canvas');
    // The unit's own screenshot shows it too.
    const response = await consoleFetch(url, '/api/screenshot.png');
    assert.equal(response.status, 200);
    const png = Buffer.from(await response.arrayBuffer());
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    if (shots) await writeFile(join(shots, 'unit-volume-bar.png'), png);
    await shot(page, 'console-volume.png');
  });

  test('the SD card indicator follows the card', async () => {
    await page.getByRole('button', {name: 'Storage & clock'}).click();
    await page.waitForTimeout(2500);  // the volume bar has hidden itself
    await keep(page, 'sd in', SD_INDICATOR);
    const sdRow = page.locator('#page-storage .row', {hasText: 'SD card'});
    await sdRow.getByRole('button', {name: 'Remove'}).click();
    await untilChanged(page, 'sd in', SD_INDICATOR, 0, 'the SD indicator to change when the card goes out');
    await shot(page, 'console-sd-out.png');
    await sdRow.getByRole('button', {name: 'Insert'}).click();
    await untilChanged(page, 'sd in', SD_INDICATOR, -1, 'the SD indicator to come back');
    assert.equal(await changed(page, 'sd in', SD_INDICATOR), 0);
  });
  test('the message filters name 1528 and hide the GPS_INFO flood', async () => {
    await page.getByRole('button', {name: 'Keys', exact: true}).click();
    await page.getByRole('button', {name: /^Vol \+.*0x78/}).click();
    await until(page, 'the key in the trace', () => window.unitConsole.trace.text().some((l) => / 1528 120 /.test(l)));
    const message = page.locator('#trace-view input[placeholder="Message"]');
    await message.fill('-GPS_INFO');
    const shown = await page.evaluate(() => window.unitConsole.trace.shownLines());
    assert.ok(shown.length > 0 && shown.every((l) => !l.includes('GPS_INFO')));
    await message.fill('WM_HARDKEY');
    await until(page, 'the named key', () =>
      [...document.querySelectorAll('#trace-view .msg-name')].some((n) => n.textContent.trim() === 'WM_HARDKEY'));
    await message.fill('');
  });

  test('the state shows every device field, and expect device checks them', async () => {
    const state = await (await consoleFetch(url, '/api/state')).json();
    for (const field of ['volumelevel', 'mute', 'dimmer', 'sd', 'usb', 'speedkmh', 'gpsfix', 'lcd', 'brightness', 'settingssaved'])
      assert.ok(field in state.hardware, `${field} missing`);
    assert.equal(state.settingsSaving.saved, true, 'a sound unit saves its settings');
    for (const check of ['expect device sd 1', 'expect device gpsfix 0', `expect device volumelevel ${state.hardware.volumelevel}`]) {
      const answer = await line(check);
      assert.ok(answer.ok, `${check}: ${answer.message}`);
    }
  });

  test('a screenshot line without a shots folder, and an endless wait, are refused', async () => {
    const shotLine = await line('screenshot home');
    assert.equal(shotLine.status, 'error');
    assert.match(shotLine.message, /--shots/);
    const endless = await line('wait 4000000000');
    assert.equal(endless.status, 'error');
    assert.match(endless.message, /at most 600000 ms/);
  });

  test('the LCD off shows black on the canvas, the true pixels stay for expect pixel', async () => {
    const [x, y] = [400, 240];
    const truth = await page.evaluate(([px, py]) => {
      const d = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
      return ((d[0] << 16) | (d[1] << 8) | d[2]).toString(16).padStart(6, '0').toUpperCase();
    }, [x, y]);
    await line('hardkey 0x7e');
    await until(page, 'the LCD off', () => document.getElementById('panel-note').textContent === 'LCD off', undefined, 5000);
    await shot(page, 'console-lcd-off.png');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen')).filter), 'brightness(0)');
    const pixel = await line(`expect pixel ${x} ${y} ${truth}`);
    assert.ok(pixel.ok, pixel.message);
    await line('hardkey 0x7d');
    await until(page, 'the LCD on', () => document.getElementById('panel-note').hidden, undefined, 5000);
  });

  test('the DMB antenna waits for the DMB program, which the Programs table starts and kills', async () => {
    await page.getByRole('button', {name: 'Peers', exact: true}).click();
    const disabled = () => document.querySelector('#page-peers [data-window="DMB_MAIN"] button').disabled;
    await until(page, 'the antenna disabled', disabled);
    const row = page.locator('#programs tr', {hasText: 'Dmb.exe'});
    await row.getByRole('button', {name: 'Start'}).click();
    await eventually('expect window "DMB_MAIN"');
    await until(page, 'the antenna enabled', () => !document.querySelector('#page-peers [data-window="DMB_MAIN"] button').disabled,
      undefined, 10000);
    await shot(page, 'console-peers.png');
    await page.locator('#programs tr', {hasText: 'Dmb.exe'}).getByRole('button', {name: 'Kill'}).click();
    await eventually('expect no window "DMB_MAIN"');
    await until(page, 'the antenna disabled again', disabled, undefined, 10000);
    await page.getByRole('button', {name: 'Keys', exact: true}).click();
  });

  test('c pressed twice turns the camera on and off again', async () => {
    await page.locator('#screen').focus();
    await page.keyboard.press('c');
    await page.keyboard.press('c');
    await until(page, 'both lines', () => {
      const l = window.unitConsole.actions.lines();
      return l.at(-2) === 'camera on 2' && l.at(-1) === 'camera off';
    }, undefined, 15000);
    await eventually('expect device rearcam 0');
  });

  test('a second tab cannot touch while the first holds the touch', async () => {
    const other = await browser.context.newPage();
    try {
      await other.goto(url);
      await until(other, 'the note', () => !document.getElementById('touch-note').hidden, undefined, 15000);
      await shot(other, 'console-second-viewer.png');
      await eventually('expect enabled "BrowserWnd"');
      const p = await screenPoint(other, DMB_BUTTON.x, DMB_BUTTON.y);
      await other.mouse.click(p.x, p.y);
      await other.waitForTimeout(1500);
      const stillHome = await line('expect no window "DMB_MAIN"');
      assert.ok(stillHome.ok, stillHome.message);
    } finally {
      await other.close();
    }
  });

  test('Reset unit reboots the unit as the scenario line a recording replays', async () => {
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#reset');
    await until(page, 'the reboot', () => {
      const items = [...document.querySelectorAll('#actions li')];
      const last = items[items.length - 1];
      return last.querySelector('.line').textContent === 'reboot' && last.dataset.status === 'ok';
    }, undefined, 30000);
    await until(page, 'the reboot in the trace', () => window.unitConsole.trace.text().some((l) => l.includes('unit reboot')));
    await eventually('expect foreground "HX_HOMEDECK"', 30000);
  });
});
