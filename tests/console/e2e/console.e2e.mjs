// The console in a real browser, over console_test_host and its test backend:
//   CONSOLE_TEST_HOST=path/to/console_test_host node --test console.e2e.mjs
// (run.sh does it, and CTest runs run.sh.)

import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {readFile} from 'node:fs/promises';
import {inflateSync} from 'node:zlib';
import {after, before, describe, test} from 'node:test';
import {canvasPixel, consoleFetch, launchBrowser, screenPoint, until} from './browser.mjs';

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

// [r, g, b] of a 1 x 1 PNG (what the page showed there).
function decodeOnePixel(png) {
  const data = [];
  for (let at = 8; at + 8 <= png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  return [raw[1], raw[2], raw[3]];  // the row's filter byte, then the pixel
}

// A test host and its console in a browser page, once the page has drawn the first frame.
async function openConsole(...hostArgs) {
  const host = await startHost(...hostArgs);
  const browser = await launchBrowser();
  const page = await browser.context.newPage();
  page.on('pageerror', (error) => { throw error; });
  await page.goto(host.url);
  await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
  return {host, browser, page};
}

async function backendState(url) {
  const response = await consoleFetch(url, '/api/state');
  return response.json();
}

describe('the console over the test backend', () => {
  let host;
  let browser;
  let page;

  before(async () => {
    ({host, browser, page} = await openConsole());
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
      window.unitConsole.trace.text().some((l) => l.includes('"HX_Wardkeep" 1528 121 0')));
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

  test('the trace filters match their own field, exclude with a minus and name the unit\'s messages', async () => {
    await page.evaluate(() => window.unitConsole.run('hardkey 0x78'));
    await page.evaluate(() => window.unitConsole.run('card usb in'));
    await page.evaluate(() => window.unitConsole.run('post "HX_Wardkeep" WM_CLOSE 0 0'));
    await until(page, 'the post in the trace', () => window.unitConsole.trace.text().some((l) => l.includes('WM_CLOSE')));
    const shown = () => page.evaluate(() => window.unitConsole.trace.shownLines());
    const message = page.locator('#trace-view input[placeholder="Message"]');
    const windowFilter = page.locator('#trace-view input[placeholder="Window"]');
    const cases = [
      // [message filter, window filter, every line shown holds, no line shown holds]
      ['WM_HARDKEY', '', ' 1528 ', 'WM_CLOSE'],        // by the name the unit gives 1528
      ['1528', '', ' 1528 ', 'WM_CLOSE'],
      ['-1528', '', null, ' 1528 '],                  // exclusion
      ['-1528, -WM_CLOSE', '', null, 'WM_CLOSE'],
      ['', 'HX_Wardkeep', 'HX_Wardkeep', 'unit reset'], // the window, not the whole line
    ];
    for (const [m, w, every, none] of cases) {
      await message.fill(m);
      await windowFilter.fill(w);
      const lines = (await shown()).filter((l) => !l.startsWith('…'));
      assert.ok(lines.length > 0, `nothing shown for ${m} / ${w}`);
      if (every) assert.ok(lines.every((l) => l.includes(every)), `${m} / ${w}:\n${lines.join('\n')}`);
      assert.ok(lines.every((l) => !l.includes(none)), `${m} / ${w}:\n${lines.join('\n')}`);
    }
    // A Window filter does not match the same text elsewhere in the line.
    await message.fill('');
    await windowFilter.fill('hardkey');
    assert.deepEqual(await shown(), []);
    await windowFilter.fill('');
    // The name is shown beside the number, in the row itself.
    await until(page, 'a named 1528', () =>
      [...document.querySelectorAll('#trace-view .msg-name')].some((n) => n.textContent.trim() === 'WM_HARDKEY'));
  });

  test('pause holds new trace lines until resumed', async () => {
    const count = () => page.evaluate(() => window.unitConsole.trace.shownLines().length);
    await page.locator('#trace-view button', {hasText: 'Pause'}).click();
    const before = await count();
    await page.evaluate(() => window.unitConsole.run('hardkey 0x78'));
    await until(page, 'the held line', () => /1 new line held/.test(document.querySelector('#trace-view .count').textContent));
    assert.equal(await count(), before);
    await page.locator('#trace-view button', {hasText: 'Resume'}).click();
    await until(page, 'the line after resuming', (n) => window.unitConsole.trace.shownLines().length > n, before);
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
    assert.equal(await page.locator('#settings-unsaved').textContent(),
      'settings are not being saved: \\DataStorage is missing (since 100 ms, 2 saves in a row)');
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
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#reset');
    await until(page, 'the reboot to finish', () => {
      const items = [...document.querySelectorAll('#actions li')];
      const last = items[items.length - 1];
      return last.querySelector('.line').textContent === 'reboot' && last.dataset.status === 'ok';
    });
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
    // The reset replays as what it was.
    assert.ok(lines.indexOf('reboot') > tap, text);
  });

  test('recorded pauses are those of the unit\'s clock, not of the browser', async () => {
    const text = await page.evaluate(() => {
      const r = new window.unitConsole.recorder.constructor();
      r.start(1000);
      const t0 = r.startedAt;
      // The browser saw the answers seconds apart (a slow network, a queue); the unit did not.
      r.addLine('hardkey 0x78', {at: t0 + 3000, startedMs: 1500, endedMs: 1510});
      r.addLine('tap 10 10', {kind: 'down', x: 10, y: 10, at: t0 + 4000, unitMs: 1810});
      r.addLine('wait 500', {at: t0 + 9000, startedMs: 1900, endedMs: 2400});
      r.addLine('hardkey 0x79', {at: t0 + 9100, startedMs: 2400, endedMs: 2405});
      return r.stop();
    });
    const lines = text.split('\n').filter((l) => l && !l.startsWith('#'));
    assert.deepEqual(lines, ['boot', 'wait 1000', 'wait 500', 'hardkey 0x78', 'wait 300', 'tap 10 10', 'wait 90',
      'wait 500', 'hardkey 0x79']);
  });

  test('a touch in record mode is stamped with the unit\'s time', async () => {
    await page.click('#record');
    const p = await screenPoint(page, 50, 60);
    await page.mouse.click(p.x, p.y);
    await until(page, 'the tap stamped by the unit', () =>
      window.unitConsole.recorder.items.some((i) => i.line === 'tap 50 60' && Number.isFinite(i.timing.unitMs)));
    await Promise.all([page.waitForEvent('download'), page.click('#record')]);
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
    const resets = (await backendState(host.url)).hardware.resets;
    page.once('dialog', (dialog) => dialog.accept());
    await page.click('#reset');
    await until(page, 'the reset', (n) => window.unitConsole.stateView.state?.hardware?.resets === n + 1, resets, 15000);
  });

  test('the screenshot button downloads the unit\'s screen', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
    assert.match(download.suggestedFilename(), /^unit-\d{8}-\d{6}\.png$/);
    const bytes = await readFile(await download.path());
    assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  });
});

describe('what a new user hit, mended', () => {
  let host;
  let browser;
  let page;
  const lastLines = (n) => page.evaluate((k) => window.unitConsole.actions.lines().slice(-k), n);
  const settled = () => until(page, 'the lines to finish', () =>
    [...document.querySelectorAll('#actions li')].every((li) => li.dataset.status !== 'pending'));

  before(async () => {
    ({host, browser, page} = await openConsole('--trace', '5000'));
  });

  after(async () => {
    await browser?.close();
    await host?.stop();
  });

  test('5000 trace lines are kept but only the rows in view are in the page', async () => {
    await until(page, 'the backlog', () => window.unitConsole.trace.text().length === 5000);
    const rows = await page.locator('#trace-view .line').count();
    assert.ok(rows > 0 && rows < 150, `${rows} rows in the page`);
    // Scrolled to the top, the first lines are the ones drawn.
    await page.locator('#trace-view .lines').evaluate((b) => { b.scrollTop = 0; });
    await until(page, 'the first line drawn', () =>
      document.querySelector('#trace-view .line')?.textContent.includes('GPS_INFO 0 1'));
  });

  test('a reconnection does not add the backlog twice, a new run is marked', async () => {
    await page.evaluate(() => window.unitConsole.connection.ws.close());
    await until(page, 'connected again', () => document.getElementById('connection').dataset.state === 'open');
    await page.evaluate(() => window.unitConsole.run('hardkey 0x78'));
    await until(page, 'the new line', () => window.unitConsole.trace.text().some((l) => l.includes(' 1528 120 ')));
    assert.equal(await page.evaluate(() => window.unitConsole.trace.text().length), 5001);
    // The unit is started again: its lines follow a mark, after the old run's.
    // (Started again with its token, as a console given a fixed one: a new token is the test
    // of the access token below.)
    const {port, searchParams} = new URL(host.url);
    await host.stop();
    host = await startHost('--port', port, '--token', searchParams.get('token'));
    await until(page, 'the new run\'s mark', () =>
      window.unitConsole.trace.shownLines().some((l) => l.includes('a new run of the unit')), undefined, 15000);
    await page.evaluate(() => window.unitConsole.run('hardkey 0x79'));
    await until(page, 'the new run\'s line', () => window.unitConsole.trace.text().some((l) => l.includes(' 1528 121 ')));
    const shown = await page.evaluate(() => window.unitConsole.trace.shownLines());
    const mark = shown.findIndex((l) => l.includes('a new run of the unit'));
    assert.ok(mark > 5000 && shown.findIndex((l) => l.includes(' 1528 121 ')) > mark);
    assert.equal(shown.filter((l) => l.includes(' 1528 120 ')).length, 1);
  });

  test('c and s act on the state as it is, pressed twice they act both ways', async () => {
    const before = await page.evaluate(() => window.unitConsole.actions.lines().length);
    await page.locator('#screen').focus();
    await page.keyboard.press('c');
    await page.keyboard.press('c');
    await page.keyboard.press('s');
    await page.keyboard.press('s');
    await until(page, 'four lines', (n) => window.unitConsole.actions.lines().length >= n + 4, before);
    await settled();
    assert.deepEqual(await lastLines(4), ['camera on 2', 'camera off', 'card sd out', 'card sd in']);
  });

  test('arrow keys scroll the trace list that has the focus and leave the volume alone', async () => {
    const before = await page.evaluate(() => window.unitConsole.actions.lines().length);
    await page.locator('#trace-view .lines').focus();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.unitConsole.actions.lines().length), before);
    await page.locator('#screen').focus();
    await page.keyboard.press('ArrowUp');
    await until(page, 'the volume key from the screen', () => window.unitConsole.actions.lines().at(-1) === 'hardkey 0x78');
  });

  test('a second viewer is told another holds the touch, and its touches go nowhere until it takes it', async () => {
    const other = await browser.context.newPage();
    try {
      await other.goto(host.url);
      await until(other, 'the note', () => !document.getElementById('touch-note').hidden);
      await until(page, 'two viewers', () => document.getElementById('viewers').textContent === '2 viewers');
      const touches = (await backendState(host.url)).fake.touches.length;
      const p = await screenPoint(other, 300, 200);
      await other.mouse.click(p.x, p.y);
      await other.waitForTimeout(300);
      assert.equal((await backendState(host.url)).fake.touches.length, touches);
      await other.click('#take-touch');
      await until(page, 'the first viewer told', () => !document.getElementById('touch-note').hidden);
      await until(other, 'the touch held here', () => document.getElementById('touch-note').hidden);
      await other.mouse.click(p.x, p.y);
      await until(other, 'the tap', () => window.unitConsole.actions.lines().includes('tap 300 200'));
      assert.deepEqual((await backendState(host.url)).fake.touches.slice(-2), ['down 300 200', 'up 300 200']);
    } finally {
      await other.close();
    }
    await until(page, 'alone again', () => getComputedStyle(document.getElementById('viewers')).display === 'none');
  });

  test('an error toast leaves the line field and the Run button free', async () => {
    await page.evaluate(() => window.unitConsole.run('boot'));
    const toast = page.locator('.toast.bad').last();
    await toast.waitFor();
    const a = await toast.boundingBox();
    for (const selector of ['#line-input', '#line-form button']) {
      const b = await page.locator(selector).boundingBox();
      const overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      assert.ok(!overlap, `the toast covers ${selector}`);
    }
  });

  test('the peers\' buttons wait for their program, which the deployment table starts and kills', async () => {
    await page.getByRole('button', {name: 'Peers', exact: true}).click();
    const antenna = page.locator('#page-peers [data-window="DMB_MAIN"]');
    await until(page, 'the DMB buttons disabled', () =>
      document.querySelector('#page-peers [data-window="DMB_MAIN"] button').disabled);
    assert.match(await antenna.locator('.peer-note').textContent(), /"DMB_MAIN" is not running/);
    assert.match(await antenna.locator('button').first().getAttribute('title'), /not running/);
    const row = page.locator('#programs tr', {hasText: 'Dmb.exe'});
    assert.ok(await row.getByRole('button', {name: 'Kill'}).isDisabled());
    await row.getByRole('button', {name: 'Start'}).click();
    await until(page, 'the start line', () => window.unitConsole.actions.lines().at(-1) === 'start "\\ResidentFlash\\Apps\\Dmb.exe"');
    await until(page, 'the DMB buttons enabled', () =>
      !document.querySelector('#page-peers [data-window="DMB_MAIN"] button').disabled, undefined, 5000);
    await page.locator('#programs tr', {hasText: 'Dmb.exe'}).getByRole('button', {name: 'Kill'}).click();
    await until(page, 'the kill line', () => window.unitConsole.actions.lines().at(-1) === 'kill Dmb.exe');
    await until(page, 'the DMB buttons disabled again', () =>
      document.querySelector('#page-peers [data-window="DMB_MAIN"] button').disabled, undefined, 5000);
    await page.getByRole('button', {name: 'Keys', exact: true}).click();
  });

  test('a long wait shows how far it has come and can be cancelled', async () => {
    await page.fill('#line-input', 'wait 60000');
    await page.press('#line-input', 'Enter');
    const entry = page.locator('#actions li').last();
    await until(page, 'the wait running', () =>
      /waiting [\d.]+ s of 60\.0 s/.test(document.querySelector('#actions li:last-child .result').textContent));
    await entry.getByRole('button', {name: 'Cancel'}).click();
    await until(page, 'the wait cancelled', () => {
      const li = document.querySelector('#actions li:last-child');
      return li.dataset.status === 'error' && /cancelled/.test(li.querySelector('.result').textContent);
    });
    assert.equal(await entry.getByRole('button', {name: 'Cancel'}).count(), 0);
  });

  test('the canvas shows the panel: black while the LCD is off, darker at a low backlight, true pixels beneath', async () => {
    const shown = async (x, y) => {
      const box = await page.locator('#screen').boundingBox();
      const png = await page.screenshot({clip: {x: box.x + (x / 800) * box.width, y: box.y + (y / 480) * box.height, width: 1, height: 1}});
      return decodeOnePixel(png);
    };
    const truth = await canvasPixel(page, 560 + 5, 20);
    await page.evaluate(() => window.unitConsole.run('hardkey 0x7e'));
    await until(page, 'the LCD off', () => document.getElementById('panel-note').textContent === 'LCD off');
    assert.deepEqual(await shown(565, 20), [0, 0, 0]);
    assert.equal(await canvasPixel(page, 560 + 5, 20), truth);
    await page.evaluate(() => window.unitConsole.run('hardkey 0x7d'));
    await page.evaluate(() => window.unitConsole.run('dimmer 2'));
    await until(page, 'the backlight at 2', () => document.getElementById('panel-note').textContent === 'backlight 2 of 10');
    const [, g] = await shown(565, 20);
    assert.ok(g > 0 && g < ((truth >> 8) & 0xFF) * 0.4, `green ${g} of ${(truth >> 8) & 0xFF}`);
    assert.equal(await canvasPixel(page, 560 + 5, 20), truth);
    await page.evaluate(() => window.unitConsole.run('dimmer 10'));
    await until(page, 'full backlight', () => document.getElementById('panel-note').hidden);
  });
});

describe('the access token', () => {
  const tokenOf = (url) => new URL(url).searchParams.get('token');
  const withoutToken = (url) => new URL('/', url).href;

  test('a request without the token, or with a wrong one, is refused and reaches nothing', async () => {
    const host = await startHost();
    try {
      const bare = withoutToken(host.url);
      const page = await fetch(bare);
      assert.equal(page.status, 403);
      assert.match(await page.text(), /needs its access token.*\?token=/s);
      const post = await fetch(new URL('/api/line', bare), {method: 'POST', body: 'hardkey 0x78'});
      assert.equal(post.status, 403);
      assert.deepEqual({...(await post.json()), message: undefined}, {ok: false, status: 'http', message: undefined});
      const wrong = await fetch(new URL('/api/state', bare), {headers: {Authorization: `token ${'0'.repeat(64)}`}});
      assert.equal(wrong.status, 403);
      assert.match((await wrong.json()).message, /not the console's access token/);
      assert.equal((await fetch(`${bare}?token=${'0'.repeat(64)}`)).status, 403);
      assert.deepEqual((await backendState(host.url)).fake.lines, [], 'a refused line reached the unit');
    } finally {
      await host.stop();
    }
  });

  test('a browser without it sees how to get in; the token address lets it in and drops the token', async () => {
    const host = await startHost();
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      const refused = await page.goto(withoutToken(host.url));
      assert.equal(refused.status(), 403);
      assert.match(await page.textContent('body'), /Open the address that `unit run` printed/);
      await page.goto(host.url);
      await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
      assert.equal(page.url(), withoutToken(host.url), 'the token stays in the address bar');
      assert.equal(await page.evaluate(() => document.cookie), '', 'the page\'s scripts can read the cookie');
      const [cookie] = await browser.context.cookies();
      assert.deepEqual([cookie.value, cookie.httpOnly, cookie.sameSite], [tokenOf(host.url), true, 'Strict']);
      await page.evaluate(() => window.unitConsole.run('hardkey 0x78'));
      await until(page, 'the line run', () => window.unitConsole.actions.lines().at(-1) === 'hardkey 0x78');
      assert.ok((await backendState(host.url)).fake.lines.includes('hardkey 0x78'));
    } finally {
      await browser.close();
      await host.stop();
    }
  });

  test('a console started again with a new token is refused until its new address is opened', async () => {
    let host = await startHost();
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      await page.goto(host.url);
      await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
      const {port} = new URL(host.url);
      await host.stop();
      host = await startHost('--port', port);
      await until(page, 'the refusal shown', () => document.getElementById('connection').dataset.state === 'refused',
        undefined, 15000);
      assert.match(await page.textContent('#connection'), /open the address `unit run` printed/);
      const other = await browser.context.newPage();
      await other.goto(host.url);
      await until(page, 'connected again', () => document.getElementById('connection').dataset.state === 'open',
        undefined, 15000);
      await other.close();
    } finally {
      await browser.close();
      await host.stop();
    }
  });
});

describe('the phone-size layout (390 x 844)', () => {
  test('shows the screen across the width and every part in one column', async () => {
    const host = await startHost();
    const browser = await launchBrowser();
    try {
      const page = await browser.context.newPage();
      await page.setViewportSize({width: 390, height: 844});
      await page.goto(host.url);
      await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390), 'the page scrolls sideways');
      const canvas = await page.locator('#screen').boundingBox();
      assert.ok(canvas.x >= 0 && canvas.x + canvas.width <= 390 && canvas.width >= 340, JSON.stringify(canvas));
      // Each part lies below the one before it and inside the width; the line field can be used.
      let bottom = 0;
      for (const selector of ['.screen-card', '.output-card', '.controls-card', '.actions-card']) {
        const box = await page.locator(selector).boundingBox();
        assert.ok(box.y >= bottom - 1 && box.x >= 0 && box.x + box.width <= 390, `${selector} ${JSON.stringify(box)}`);
        bottom = box.y + box.height;
      }
      await page.fill('#line-input', 'hardkey 0x78');
      await page.locator('#line-form button').click();
      await until(page, 'the line', () => window.unitConsole.actions.lines().at(-1) === 'hardkey 0x78');
      await page.locator('#screen').scrollIntoViewIfNeeded();
      const p = await screenPoint(page, 400, 240);
      await page.mouse.click(p.x, p.y);
      await until(page, 'the tap', () => window.unitConsole.actions.lines().includes('tap 400 240'));
    } finally {
      await browser.close();
      await host.stop();
    }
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
