// How many frames a second headless chromium draws of a screen that changes on every look,
// beside how often the console looked at the screen in the same time (the yardstick):
//   node browser-frames.mjs CONSOLE_TEST_HOST SECONDS
// prints frames_per_second and looks_per_second. bench/run runs it when node, chromium and the
// browser tests' playwright-core (tests/console/e2e, `npm ci`) are there.

import {spawn} from 'node:child_process';
import {consoleFetch, launchBrowser, until} from '../../tests/console/e2e/browser.mjs';

const [binary, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText);
if (!binary || !(seconds > 0)) {
  console.error('usage: node browser-frames.mjs CONSOLE_TEST_HOST SECONDS');
  process.exit(2);
}

// The console over the test unit, its screen changing on every look; resolves to its URL.
function startHost() {
  const child = spawn(binary, ['--port', '0', '--animate'], {stdio: ['pipe', 'pipe', 'inherit']});
  const url = new Promise((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error(`console_test_host ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /console: (\S+)/.exec(out);
      if (match) resolve(match[1]);
    });
  });
  return {child, url};
}

async function looks(url) {
  const response = await consoleFetch(url, '/api/state');
  return (await response.json()).fake.looks;
}

const host = startHost();
const browser = await launchBrowser();
try {
  const url = await host.url;
  const page = await browser.context.newPage();
  await page.goto(url);
  await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0, undefined, 60000);
  await page.waitForTimeout(500);
  const drawn = () => page.evaluate(() => window.unitConsole.screen.framesDrawn);
  const [frames0, looks0, t0] = [await drawn(), await looks(url), performance.now()];
  await page.waitForTimeout(seconds * 1000);
  const [frames1, looks1, t1] = [await drawn(), await looks(url), performance.now()];
  const elapsed = (t1 - t0) / 1000;
  console.log(`frames_per_second ${(frames1 - frames0) / elapsed}`);
  console.log(`looks_per_second ${(looks1 - looks0) / elapsed}`);
} finally {
  await browser.close();
  host.child.removeAllListeners('exit');
  host.child.stdin.end();
}
