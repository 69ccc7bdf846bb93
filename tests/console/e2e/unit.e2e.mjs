// The console of a real unit in a real browser (`unit run ROOT` must be serving it):
//   run-unit.sh URL [SHOTS_DIR]
// Opens the console, waits for the home screen, clicks the DMB button on the screen canvas and
// sees the DMB stand-in on screen and in the trace, presses volume up and sees the volume bar
// in a screenshot, takes the SD card out and in and sees its indicator change. With a
// SHOTS_DIR it leaves screenshots of the console there (for the README's docs/).

import assert from 'node:assert/strict';
import {mkdir, writeFile} from 'node:fs/promises';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {launchBrowser, screenPoint, until} from './browser.mjs';

const url = process.env.UNIT_CONSOLE_URL;
const shots = process.env.CONSOLE_SHOTS;

// Where the home screen and the volume bar put things (the unit's own layout).
const DMB_BUTTON = {x: 10 + 55, y: 204 + 38};
const VOLUME_BAR = {x: 60, y: 199, width: 680, height: 83};
const SD_INDICATOR = {x: 711, y: 17, width: 30, height: 20};

async function line(text) {
  const response = await fetch(new URL('/api/line', url), {method: 'POST', body: text});
  return response.json();
}

// Runs `check` (a scenario check) until it holds or `ms` pass.
async function eventually(check, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await line(check);
    if (last.ok) return;
    await new Promise((r) => setTimeout(r, 250));
  }
  assert.fail(`${check}: ${last?.message}`);
}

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

async function shot(page, name) {
  if (!shots) return;
  await mkdir(shots, {recursive: true});
  await page.screenshot({path: join(shots, name)});
}

describe('the console of a running unit', {skip: !url && 'UNIT_CONSOLE_URL is not set'}, () => {
  let browser;
  let page;

  before(async () => {
    browser = await launchBrowser();
    page = await browser.context.newPage();
    await page.goto(url);
    await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0, undefined, 30000);
    // The home screen: Homedeck's frame in front once it has decided what to show first.
    await eventually('expect foreground "HX_HOMEDECK"', 30000);
    await installPixelHelpers(page);
  });

  after(async () => browser?.close());

  test('the home screen is shown', async () => {
    await page.waitForTimeout(1500);  // the first-screen decision of Homedeck is taken by then
    await shot(page, 'console-home.png');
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
    const response = await fetch(new URL('/api/screenshot.png', url));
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
});
