// What both browser tests on a real unit use: its console's address, scenario lines and checks
// sent to it, and screenshots for the README when SHOTS_DIR is given.

import assert from 'node:assert/strict';
import {mkdir} from 'node:fs/promises';
import {join} from 'node:path';
import {consoleFetch, launchBrowser, until} from './browser.mjs';

export const url = process.env.UNIT_CONSOLE_URL;
export const shots = process.env.CONSOLE_SHOTS;

// The home screen's DMB button (the unit's own layout).
export const DMB_BUTTON = {x: 10 + 55, y: 204 + 38};

export async function line(text) {
  const response = await consoleFetch(url, '/api/line', {method: 'POST', body: text});
  return response.json();
}

// Runs `check` (a scenario check) until it holds or `ms` pass.
export async function eventually(check, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await line(check);
    if (last.ok) return;
    await new Promise((r) => setTimeout(r, 250));
  }
  assert.fail(`${check}: ${last?.message}`);
}

export async function shot(page, name) {
  if (!shots) return;
  await mkdir(shots, {recursive: true});
  await page.screenshot({path: join(shots, name)});
}

// A browser on the unit's console once the home screen is up: Homedeck's frame in front once it
// has decided what to show first.
export async function openConsole() {
  const browser = await launchBrowser();
  const page = await browser.context.newPage();
  await page.goto(url);
  await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0, undefined, 30000);
  await eventually('expect foreground "HX_HOMEDECK"', 30000);
  return {browser, page};
}
