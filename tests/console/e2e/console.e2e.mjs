// The console in a real browser, over console_test_host and its test backend:
//   CONSOLE_TEST_HOST=path/to/console_test_host node --test console.e2e.mjs
// (run.sh does it, and CTest runs run.sh.)

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {readFile} from 'node:fs/promises';
import {after, before, describe, test} from 'node:test';
import {canvasPixel, launchBrowser, screenPoint, until} from './browser.mjs';

// Starts a test host on a free port; resolves to {url, stop()}.
function startHost(...extra) {
  const binary = process.env.CONSOLE_TEST_HOST;
  assert.ok(binary, 'CONSOLE_TEST_HOST names the console_test_host binary');
  const child = spawn(binary, ['--port', '0', ...extra], {stdio: ['pipe', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('console_test_host did not start')), 10000);
    child.on('exit', (code) => reject(new Error(`console_test_host ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /console: (\S+)/.exec(out);
      if (!match) return;
      clearTimeout(timer);
      resolve({
        url: match[1],
        stop: () => new Promise((done) => {
          child.removeAllListeners('exit');
          child.on('exit', done);
          child.stdin.end();
        }),
      });
    });
  });
}

async function backendState(url) {
  const response = await fetch(new URL('/api/state', url));
  return response.json();
}

describe('the console over the test backend', () => {
  let host;
  let browser;
  let page;

  before(async () => {
    host = await startHost();
    browser = await launchBrowser();
    page = await browser.context.newPage();
    page.on('pageerror', (error) => { throw error; });
    await page.goto(host.url);
    await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
  });

  after(async () => {
    await browser?.close();
    await host?.stop();
  });

  test('the canvas shows the unit\'s screen and follows its changes', async () => {
    // The test unit draws ten volume segments from x 560; the ninth is dark at level 8.
    assert.equal(await canvasPixel(page, 560 + 8 * 12 + 5, 20), 0x303030);
    const drawn = await page.evaluate(() => window.unitConsole.screen.framesDrawn);
    await page.getByRole('button', {name: /^Vol \+.*0x78/}).click();
    await until(page, 'a new frame', (n) => window.unitConsole.screen.framesDrawn > n, drawn);
    await until(page, 'the ninth segment lit', () => {
      const d = document.getElementById('screen').getContext('2d').getImageData(560 + 8 * 12 + 5, 20, 1, 1).data;
      return d[1] > 0xA0 && d[0] < 0x60;
    });
  });

  test('a click on the canvas reaches the backend as a touch at screen coordinates', async () => {
    const p = await screenPoint(page, 200, 150);
    await page.mouse.click(p.x, p.y);
    await until(page, 'the tap in the last actions',
      () => window.unitConsole.actions.lines().includes('tap 200 150'));
    const touches = (await backendState(host.url)).fake.touches;
    assert.deepEqual(touches.slice(-2), ['down 200 150', 'up 200 150']);
  });

  test('at 1:1 the canvas is pixel for pixel and touches land where they are clicked', async () => {
    await page.click('#scale-1');
    const box = await page.locator('#screen').boundingBox();
    assert.equal(Math.round(box.width), 800);
    assert.equal(Math.round(box.height), 480);
    await page.mouse.click(box.x + 300.5, box.y + 479.5);
    await until(page, 'the tap', () => window.unitConsole.actions.lines().includes('tap 300 479'));
  });

  test('a drag on the scaled canvas sends down, moves and up', async () => {
    await page.click('#scale-fit');
    const from = await screenPoint(page, 100, 300);
    const to = await screenPoint(page, 400, 320);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, {steps: 8});
    await page.mouse.up();
    await until(page, 'the drag in the last actions',
      () => window.unitConsole.actions.lines().some((l) => l.startsWith('up ')));
    const touches = (await backendState(host.url)).fake.touches;
    const downAt = touches.lastIndexOf('down 100 300');
    assert.ok(downAt >= 0, `no down at 100 300 in ${touches.join(', ')}`);
    assert.ok(touches.slice(downAt + 1, -1).every((t) => t.startsWith('move ')));
    assert.equal(touches[touches.length - 1], 'up 400 320');
  });

  test('a key button sends its scenario line, which shows with its result and in the trace', async () => {
    await page.getByRole('button', {name: /^Vol −.*0x79/}).click();
    await until(page, 'the line with its result', () => {
      const items = [...document.querySelectorAll('#actions li')];
      const last = items[items.length - 1];
      return last && last.querySelector('.line').textContent === 'hardkey 0x79' && last.dataset.status === 'ok';
    });
    await until(page, 'the trace line', () =>
      window.unitConsole.trace.text().some((l) => l.includes('WM_HARDKEY(1528) 121')));
    // The test unit answers a key with a key click (WM_PLAY_SOUND to the wave-sound player).
    await until(page, 'the key click', () => window.unitConsole.sound.played > 0);
    assert.ok((await backendState(host.url)).fake.lines.includes('hardkey 0x79'));
  });

  test('keyboard shortcuts press the common keys', async () => {
    await page.locator('#screen').focus();
    await page.keyboard.press('+');
    await until(page, 'the shortcut\'s line', () => {
      const lines = window.unitConsole.actions.lines();
      return lines[lines.length - 1] === 'hardkey 0x78';
    });
  });

  test('the debug log renders Wardkeep\'s colours', async () => {
    await page.getByRole('button', {name: 'Debug log'}).click();
    await until(page, 'a green log line', () =>
      [...document.querySelectorAll('#log-view .ansi-32')].some((s) => s.textContent.includes('[QRM] volume')));
    await page.getByRole('button', {name: 'Message trace'}).click();
  });

  test('the trace filter shows only matching lines and pause holds new ones', async () => {
    const filter = page.locator('#trace-view input[placeholder="Message"]');
    await filter.fill('WM_HARDKEY(1528) 120');
    const shown = await page.locator('#trace-view .line').allTextContents();
    assert.ok(shown.length > 0 && shown.every((l) => l.includes('WM_HARDKEY(1528) 120')), shown.join('\n'));
    await filter.fill('');
    await page.locator('#trace-view button', {hasText: 'Pause'}).click();
    const before = await page.locator('#trace-view .line').count();
    await page.evaluate(() => window.unitConsole.run('hardkey 0x78'));
    await until(page, 'the held line', () => /1 new line held/.test(document.querySelector('#trace-view .count').textContent));
    assert.equal(await page.locator('#trace-view .line').count(), before);
    await page.locator('#trace-view button', {hasText: 'Resume'}).click();
    await until(page, 'the line after resuming', (n) => document.querySelectorAll('#trace-view .line').length > n, before);
  });

  test('the SD card goes out and in, and the storage page shows it', async () => {
    await page.getByRole('button', {name: 'Storage & clock'}).click();
    const sdRow = page.locator('#page-storage .row', {hasText: 'SD card'});
    await sdRow.getByRole('button', {name: 'Remove'}).click();
    await until(page, 'the SD card out', () =>
      document.querySelector('#page-storage .badge').textContent === 'out', undefined, 15000);
    assert.equal(await canvasPixel(page, 720, 20), 0x202020);
    await sdRow.getByRole('button', {name: 'Insert'}).click();
    await until(page, 'the SD card in', () =>
      document.querySelector('#page-storage .badge').textContent === 'inserted', undefined, 15000);
  });

  test('the state page decodes the settings record field by field', async () => {
    await page.getByRole('button', {name: 'State'}).click();
    const row = (name) => page.locator('#page-state tr', {has: page.locator('td', {hasText: new RegExp(`^${name.replace(/[[\]]/g, '\\$&')}$`)})});
    await row('usVolumeLevel').waitFor();
    assert.deepEqual((await row('usVolumeLevel').locator('td').allTextContents()).slice(0, 4), ['0', 'usVolumeLevel', '8', '8']);
    assert.equal((await row('dbFrequency[2]').locator('td').allTextContents())[2], '92.9');
    await page.getByRole('button', {name: 'Keys'}).click();
  });

  test('a line typed into the field runs, and a bad one says why', async () => {
    await page.fill('#line-input', 'tap 900 10');
    await page.press('#line-input', 'Enter');
    await until(page, 'the invalid line', () => {
      const items = [...document.querySelectorAll('#actions li')];
      const last = items[items.length - 1];
      return last && last.dataset.status === 'invalid' && /X/.test(last.querySelector('.result').textContent);
    });
  });

  test('record mode writes a scenario file of the actions', async () => {
    await page.click('#record');
    await page.getByRole('button', {name: /^Vol \+.*0x78/}).click();
    await until(page, 'the line to finish', () => {
      const items = [...document.querySelectorAll('#actions li')];
      return items[items.length - 1].dataset.status === 'ok';
    });
    const p = await screenPoint(page, 30, 40);
    await page.mouse.click(p.x, p.y);
    await until(page, 'the tap', () => window.unitConsole.actions.lines().includes('tap 30 40'));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record')]);
    assert.match(download.suggestedFilename(), /^recording-\d{8}-\d{6}\.scenario$/);
    const text = await readFile(await download.path(), 'utf8');
    const lines = text.split('\n').filter((l) => l && !l.startsWith('#'));
    assert.equal(lines[0], 'boot');
    assert.match(lines[1], /^wait \d+$/);
    const key = lines.indexOf('hardkey 0x78');
    const tap = lines.indexOf('tap 30 40');
    assert.ok(key > 1 && tap > key, text);
    assert.match(lines[tap - 1], /^wait \d+$/);
  });

  test('the car, storage and peer controls send the unit\'s own lines', async () => {
    const lastLine = () => page.evaluate(() => {
      const lines = window.unitConsole.actions.lines();
      return lines[lines.length - 1];
    });
    const cases = [
      ['Car', async () => page.locator('#page-car button', {hasText: /^60$/}).click(), 'speed 60'],
      ['Car', async () => page.locator('#gps-fix').uncheck(), 'speed 60 nofix'],
      ['Car', async () => page.getByRole('button', {name: 'Reverse gear: camera on'}).click(), 'camera on 2'],
      ['Car', async () => page.getByRole('button', {name: 'Dimmer on'}).click(), 'dimmer 1'],
      ['Car', async () => {
        await page.locator('#page-car .row', {hasText: 'Destination'}).locator('input[type=number]').fill('-3');
        await page.getByRole('button', {name: /Main volume/}).click();
      }, 'copydata "HX_Wardkeep" 7029 fdffffff'],
      ['Car', async () => {
        await page.locator('#page-car summary', {hasText: 'Navigation'}).click();
        await page.locator('#page-car .row', {hasText: 'Destination'}).locator('input:not([type])').fill('0102030405060708');
        await page.getByRole('button', {name: /^Destination/}).click();
      }, 'copydata "HX_Wardkeep" 2025 0102030405060708'],
      ['Storage & clock', async () => {
        await page.locator('#page-storage input[type=time]').fill('07:30:15');
        await page.getByRole('button', {name: 'Set', exact: true}).click();
      }, 'clock 07:30:15'],
      ['Storage & clock', async () => page.locator('#page-storage .row', {hasText: 'USB disk'}).getByRole('button', {name: 'Insert'}).click(),
        'card usb in'],
      ['Peers', async () => page.getByRole('button', {name: 'Route search start'}).click(), 'post "NAVI_MAIN" 0x8110 1 0'],
      ['Peers', async () => {
        await page.locator('#page-peers summary', {hasText: '15 Volume'}).click();
        await page.getByRole('button', {name: /^Level 6/}).click();
      }, 'post "VOICE_LAUNCHER" 0x8120 15 13'],
      ['Peers', async () => page.getByRole('button', {name: 'CONNECT_SUCCESS', exact: true}).click(), 'post "PHONE_LINK" 0x8130 0x2000 0x20000'],
      ['Peers', async () => page.getByRole('button', {name: 'Answer Yes'}).click(), 'post "MSG_POPUP" 0x8150 1 0'],
    ];
    for (const [tab, act, expected] of cases) {
      await page.getByRole('button', {name: tab, exact: true}).click();
      await act();
      await until(page, `the line ${expected}`, (e) => {
        const lines = window.unitConsole.actions.lines();
        return lines[lines.length - 1] === e;
      }, expected, 5000).catch(async () => assert.equal(await lastLine(), expected));
    }
    await page.getByRole('button', {name: 'Keys', exact: true}).click();
  });

  test('reset unit asks first, then resets', async () => {
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#reset');
    await until(page, 'the reset', () => window.unitConsole.stateView.state?.hardware?.resets === 1, undefined, 15000);
  });

  test('the screenshot button downloads the unit\'s screen', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
    assert.match(download.suggestedFilename(), /^unit-\d{8}-\d{6}\.png$/);
    const bytes = await readFile(await download.path());
    assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  });
});

describe('a screen that changes all the time', () => {
  // How many frames a second the browser draws is bench/run's console figure; here only that
  // the frames keep coming and a change made meanwhile shows.
  test('keeps reaching the browser, and a change made meanwhile shows', async () => {
    const host = await startHost('--animate');
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      await page.goto(host.url);
      await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
      const start = await page.evaluate(() => window.unitConsole.screen.framesDrawn);
      await until(page, '30 more frames', (n) => window.unitConsole.screen.framesDrawn >= n + 30, start, 60000);
      await page.getByRole('button', {name: /^Vol \+.*0x78/}).click();
      await until(page, 'the ninth volume segment lit', () => {
        const d = document.getElementById('screen').getContext('2d').getImageData(560 + 8 * 12 + 5, 20, 1, 1).data;
        return d[1] > 0xA0 && d[0] < 0x60;
      }, undefined, 60000);
    } finally {
      await browser.close();
      await host.stop();
    }
  });
});
