// Starts Debian's chromium for the console's end-to-end tests: headless, with a fresh profile,
// and without the sandbox only when running as root (chromium refuses to start as root with it).

import {mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {chromium} from 'playwright-core';

export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), 'unit-console-e2e-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    viewport: {width: 1280, height: 800},
    acceptDownloads: true,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, {recursive: true, force: true});
    },
  };
}

// The console's access token, taken from the address it printed (`.../?token=...`), as the
// header a program presents it in; and a fetch of one of the console's calls with it.
export function tokenHeaders(consoleUrl) {
  return {Authorization: `token ${new URL(consoleUrl).searchParams.get('token')}`};
}

export function consoleFetch(consoleUrl, path, init = {}) {
  return fetch(new URL(path, consoleUrl), {...init, headers: {...tokenHeaders(consoleUrl), ...init.headers}});
}

// Waits until fn() in the page returns something truthy; fails with `what` after `ms`.
export async function until(page, what, fn, arg, ms = 10000) {
  try {
    return await page.waitForFunction(fn, arg, {timeout: ms, polling: 50});
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}

// Page coordinates of a point of the unit's screen, whatever the canvas' scale.
export async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + ((x + 0.5) / 800) * box.width, y: box.y + ((y + 0.5) / 480) * box.height};
}

// One pixel of the canvas as drawn, 0xRRGGBB.
export function canvasPixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
    return (data[0] << 16) | (data[1] << 8) | data[2];
  }, [x, y]);
}
