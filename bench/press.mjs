// The console's press-to-frame figure: a key button pressed in the page until the canvas shows
// its effect, with 5000 trace lines shown and a trace storm going on, beside the same with the
// trace paused (the yardstick). Run by bench/press; prints `name value unit yardstick ratio`.
//   node bench/press.mjs CONSOLE_TEST_HOST [--quick]

import {spawn} from 'node:child_process';
import {launchBrowser, until} from '../tests/console/e2e/browser.mjs';

const host = process.argv[2];
const quick = process.argv.includes('--quick');
const PRESSES = quick ? 15 : 60;
const FLOOD = 2000;  // trace lines a second: the GPS_INFO broadcasts of a busy unit, and more

function startHost() {
  const child = spawn(host, ['--port', '0', '--trace', '5000', '--flood', String(FLOOD)], {stdio: ['pipe', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error(`console_test_host ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /console: (\S+)/.exec(out);
      if (match) resolve({url: match[1], stop: () => { child.removeAllListeners('exit'); child.stdin.end(); }});
    });
  });
}

// In the page: presses Vol + or Vol − and resolves, at the animation frame that shows it, to the
// milliseconds since the press. The test unit lights or darkens one volume segment per press;
// the presses alternate between up and down from level 8.
function installPress(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen').getContext('2d');
    const lit = (level) => canvas.getImageData(560 + level * 12 + 5, 20, 1, 1).data[1] > 0xA0;
    let up = true;
    // The ninth segment (index 8) lights at level 9 and goes dark at level 8.
    window.benchPress = (segment) => new Promise((resolve) => {
      const want = up;
      const button = [...document.querySelectorAll('#page-keys button')].find((b) => b.title.startsWith(want ? 'hardkey 0x78' : 'hardkey 0x79'));
      const start = performance.now();
      button.click();
      const look = () => (lit(segment) === want ? resolve(performance.now() - start) : requestAnimationFrame(look));
      requestAnimationFrame(look);
      up = !up;
    });
  });
}

async function presses(page) {
  const times = [];
  for (let i = 0; i < PRESSES; i++) {
    times.push(await page.evaluate(() => window.benchPress(8)));
    await page.waitForTimeout(50);
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  return {median: at(0.5), p90: at(0.9)};
}

function row(name, value, yardstick) {
  const ratio = yardstick ? value / yardstick : null;
  const fmt = (v) => Number(v.toPrecision(4));
  console.log(`${name} ${fmt(value)} ms ${yardstick ? fmt(yardstick) : '-'} ${ratio ? fmt(ratio) : '-'}`);
}

const unit = await startHost();
const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.goto(unit.url);
  await until(page, 'the first frame', () => window.unitConsole?.screen.framesDrawn > 0, undefined, 20000);
  await until(page, 'the backlog', () => window.unitConsole.trace.text().length >= 5000, undefined, 20000);
  await installPress(page);
  const shown = await presses(page);
  await page.locator('#trace-view button', {hasText: 'Pause'}).click();
  const paused = await presses(page);
  row('console.press_to_frame.trace_shown.median', shown.median, paused.median);
  row('console.press_to_frame.trace_shown.p90', shown.p90, paused.p90);
  row('console.press_to_frame.trace_paused.median', paused.median);
  row('console.press_to_frame.trace_paused.p90', paused.p90);
} finally {
  await browser.close();
  unit.stop();
}
