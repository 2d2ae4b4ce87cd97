// The game's page in headless Chromium (WebGL2 drawn by SwiftShader), played as a player
// would: real pointer events on the canvas, screenshots checked by their pixels, a reload
// that must keep the saves, and a drive with the on-screen pedal.
//
// usage: node browser_test.mjs PAGE_FOLDER OUT_FOLDER NODE_MODULES_FOLDER [CHROMIUM]
// Prints one "ok:" or "FAIL:" line per check, the page's figures, and "N passed, N failed";
// exits 1 when a check failed. Screenshots and figures.json go to OUT_FOLDER.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from './serve.mjs';

const [pageFolder, outFolder, modules, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
if (!pageFolder || !outFolder || !modules) {
  console.error('usage: node browser_test.mjs PAGE_FOLDER OUT_FOLDER NODE_MODULES_FOLDER [CHROMIUM]');
  process.exit(2);
}
const puppeteer = createRequire(join(resolve(modules), 'package.json'))('puppeteer-core');
mkdirSync(outFolder, { recursive: true });

let passed = 0;
let failed = 0;
function check(what, ok, found = '') {
  if (ok) {
    ++passed;
    console.log(`ok: ${what}`);
  } else {
    ++failed;
    console.log(`FAIL: ${what}${found ? ` (found: ${found})` : ''}`);
  }
  return ok;
}

const figures = {};
const consoleLines = [];
const server = await serve(pageFolder, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'farmgame-chromium-'));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--mute-audio', '--enable-precise-memory-info'],
});

// A plain page beside the game's, where screenshots are decoded to pixels.
const tool = await browser.newPage();
let page = null;
async function openGamePage() {
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
}
await openGamePage();

// --- the game's probes ---------------------------------------------------------------------
const call = (fn, ...args) =>
  page.evaluate((f, a) => Module.ccall(f, 'string', a.map(() => 'string'), a), fn, args);
const probe = (line) => call('fg_web_check', line);
/** Waits until the check (or every check of a list) holds; false when it did not within
 * `seconds`. */
async function until(line, seconds) {
  const lines = Array.isArray(line) ? line : [line];
  try {
    await page.waitForFunction(
      (ls) => typeof Module !== 'undefined' && Module.calledRun && Module.ccall &&
        ls.every((l) => Module.ccall('fg_web_check', 'string', ['string'], [l]).startsWith('ok')),
      { polling: 50, timeout: seconds * 1000 }, lines);
    return true;
  } catch {
    return false;
  }
}
async function expectUntil(line, seconds) {
  const ok = await until(line, seconds);
  return check(`${line} (within ${seconds} s)`, ok, ok ? '' : await probe(line).catch((e) => `${e}`));
}
async function expectNow(line) {
  const answer = await probe(line);
  return check(line, answer.startsWith('ok'), answer.trim());
}
/** The element's rectangle in page pixels, or null. */
async function rectOf(path, answer) {
  const text = answer ?? (await call('fg_web_rect', path));
  if (text.startsWith('FAIL')) {
    check(`${path} is on the screen`, false, text.trim());
    return null;
  }
  const [x, y, w, h] = text.split(' ').map(Number);
  const k = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { sx: r.width / c.width, sy: r.height / c.height, left: r.left, top: r.top };
  });
  return { x: k.left + x * k.sx, y: k.top + y * k.sy, w: w * k.sx, h: h * k.sy };
}
const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });
async function position(path) {
  const text = await call('fg_web_position', path);
  return text.startsWith('FAIL') ? null : text.split(' ').map(Number);
}
/** Waits while the tractor drives on until it is `metres` from `from`; its position then. */
async function travel(from, metres) {
  const deadline = Date.now() + 30000;
  while (from && Date.now() < deadline) {
    const p = await position('TractorRig/Tractor');
    if (p && Math.hypot(p[0] - from[0], p[2] - from[2]) >= metres) return p;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  return null;
}
/** Taps an element with the mouse (the mouse is a finger). */
async function clickOn(path) {
  const r = await rectOf(path);
  if (!r) return false;
  const c = centre(r);
  await page.mouse.click(c.x, c.y, { delay: 120 });
  return true;
}
/** Taps an element with a finger on the touch screen. */
async function touchOn(path) {
  const r = await rectOf(path);
  if (!r) return false;
  const c = centre(r);
  await page.touchscreen.touchStart(c.x, c.y);
  await new Promise((ok) => setTimeout(ok, 120));
  await page.touchscreen.touchEnd();
  return true;
}
/** Closes the full-screen ad through its close button when one shows. */
async function closeAdIfShowing() {
  for (const kind of ['interstitial', 'rewarded']) {
    if ((await probe(`ad ${kind} true`)).startsWith('ok')) {
      const r = await rectOf('ad close button', await call('fg_web_ad_close_rect'));
      if (!r) return;
      const c = centre(r);
      await page.mouse.click(c.x, c.y, { delay: 120 });
      await expectUntil(`ad ${kind} false`, 10);
    }
  }
}
/** Median time between animation frames (the game draws one frame per animation frame). */
const medianFrameMs = (frames) =>
  page.evaluate((n) => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length <= n) requestAnimationFrame(step);
      else {
        const d = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
        done(d[Math.floor(d.length / 2)]);
      }
    };
    requestAnimationFrame(step);
  }), frames);
/** Times animation frames in the page's background while the test plays on: a wait for a
 * number of frames with a finger on the pedal would let the tractor drive on for as long as
 * those frames take, which on a slow machine is to the end of the level. */
const startFrameClock = () =>
  page.evaluate(() => {
    const clock = { times: [], on: true };
    window.fgTestFrameClock = clock;
    const step = (t) => {
      if (!clock.on) return;
      clock.times.push(t);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
/** Stops the clock: the median time between the frames it saw, or null with too few. */
const stopFrameClock = () =>
  page.evaluate(() => {
    const clock = window.fgTestFrameClock;
    if (!clock) return null;
    clock.on = false;
    const d = clock.times.slice(1).map((v, i) => v - clock.times[i]).sort((a, b) => a - b);
    return d.length >= 5 ? d[Math.floor(d.length / 2)] : null;
  });
/** Median milliseconds the game itself worked per frame in the current scene. */
const workMs = () =>
  page.evaluate(() => {
    const t = Module.fgFrameWork.times.slice().sort((a, b) => a - b);
    return t.length ? +t[Math.floor(t.length / 2)].toFixed(2) : null;
  });
let peakMemory = 0;
async function noteMemory() {
  const m = await page.evaluate(() => ({
    wasm: Module.HEAP8 ? Module.HEAP8.length : 0,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
  }));
  peakMemory = Math.max(peakMemory, m.wasm + m.js);
  figures.wasmMemoryMB = +(m.wasm / 1048576).toFixed(1);
}

// --- screenshots by their pixels -------------------------------------------------------------
/** Takes a screenshot and measures it: mean colour of each named rectangle (0..1) and, over
 * the whole picture, how many colours it has and how much of it is the commonest one. */
async function shot(name, regions = {}) {
  const png = await page.screenshot({ encoding: 'base64' });
  writeFileSync(join(outFolder, `${name}.png`), Buffer.from(png, 'base64'));
  return tool.evaluate(async (b64, rs) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const out = { colours: counts.size, commonest: Math.max(...counts.values()) / (px.length / 4) };
    for (const [key, r] of Object.entries(rs)) {
      let sr = 0, sg = 0, sb = 0, n = 0;
      const x0 = Math.max(0, Math.round(r.x + r.w * 0.25)), x1 = Math.min(img.width, Math.round(r.x + r.w * 0.75));
      const y0 = Math.max(0, Math.round(r.y + r.h * 0.25)), y1 = Math.min(img.height, Math.round(r.y + r.h * 0.75));
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = (y * img.width + x) * 4;
          sr += px[i]; sg += px[i + 1]; sb += px[i + 2]; ++n;
        }
      }
      out[key] = n ? { r: sr / n / 255, g: sg / n / 255, b: sb / n / 255 } : null;
    }
    return out;
  }, png, regions);
}
const greenish = (c) => c && c.g > c.r + 0.1 && c.g > c.b + 0.1;
const fmt = (c) => (c ? `rgb ${c.r.toFixed(2)} ${c.g.toFixed(2)} ${c.b.toFixed(2)}` : 'nothing');

let moved = 0;
try {
  // --- first visit: the privacy notice, accepted with a tap --------------------------------
  await page.goto(url);
  await expectUntil('scene Splash', 30);
  await expectUntil('active Canvas/PrivacyNotice true', 10);
  await expectNow('pref int newpp == 0');
  figures.firstFrameMs = Math.round(await page.evaluate(() => Module.fgSceneTimes.Splash));
  const accept = await rectOf('Canvas/PrivacyNotice/Dialog/AcceptButton');
  const notice = await shot('1-privacy-notice', { accept });
  check('the notice is drawn: its picture has text and panels', notice.colours > 40 && notice.commonest < 0.9,
    `${notice.colours} colours, commonest ${notice.commonest.toFixed(2)}`);
  check('the accept button shows green where the game places it', greenish(notice.accept), fmt(notice.accept));

  // Sound goes through SDL's browser back end, which a phone's browser lets start only on
  // the first tap (headless Chromium lets it start at once, so only its state after the
  // tap is checked).
  const audioState = () => page.evaluate(() =>
    (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no sound'));
  let after = await audioState();
  check('the game opened its sound output', after !== 'no sound', after);
  // Declining opens the policy in a new tab and keeps the notice up.
  const policyTab = browser.waitForTarget((t) => t.url().includes('/privacy'), { timeout: 10000 })
    .then(() => true, () => false);
  await clickOn('Canvas/PrivacyNotice/Dialog/DeclineButton');
  check('declining opened the privacy policy in a new tab', await policyTab);
  await expectUntil('log "open url: https://farmtractorgame.example/privacy"', 5);
  await expectNow('nolog "could not open"');
  await expectNow('active Canvas/PrivacyNotice true');
  await expectNow('pref int newpp == 0');
  for (let i = 0; i < 40 && after !== 'running'; ++i) {
    await new Promise((ok) => setTimeout(ok, 50));
    after = await audioState();
  }
  check('after the first tap the sound plays', after === 'running', after);
  for (const other of await browser.pages()) {
    if (other !== page && other !== tool) await other.close();
  }

  const accepted = accept && (await clickOn('Canvas/PrivacyNotice/Dialog/AcceptButton'));
  check('a tap reached the accept button', accepted);
  await expectUntil('pref int newpp == 1', 5);
  await expectUntil('active Canvas/PrivacyNotice false', 5);
  await expectUntil('scene MainMenu', 15);
  await closeAdIfShowing();
  await new Promise((ok) => setTimeout(ok, 500));
  const play = await rectOf('Canvas/MainPanel/PlayButton');
  const menu = await shot('2-main-menu', { play });
  check('the main menu is drawn: garage, buttons and labels', menu.colours > 100 && menu.commonest < 0.6,
    `${menu.colours} colours, commonest ${menu.commonest.toFixed(2)}`);
  check('the Play button stands out from what is around it',
    menu.play && Math.abs(menu.play.r + menu.play.g + menu.play.b - 1.5) > 0.05, fmt(menu.play));
  figures.mainMenuFrameMs = +(await medianFrameMs(90)).toFixed(1);
  figures.mainMenuWorkMs = await workMs();
  await noteMemory();

  // --- a reload: the saves came back, the notice does not -----------------------------------
  await page.reload();
  await expectUntil('scene Splash', 30);
  await expectUntil('active Canvas/Splash true', 5);
  await expectNow('active Canvas/PrivacyNotice false');
  await expectNow('pref int newpp == 1');
  const again = await shot('3-after-reload', { accept });
  const same = (a, b) => a && b && Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) < 0.06;
  check('after the reload the splash shows where the accept button was', !same(again.accept, notice.accept),
    `${fmt(again.accept)} where the button was ${fmt(notice.accept)}`);
  await expectUntil('scene MainMenu', 15);
  figures.mainMenuFirstFrameMs = Math.round(await page.evaluate(() => Module.fgSceneTimes.MainMenu));
  figures.firstFrameAfterReloadMs = Math.round(await page.evaluate(() => Module.fgSceneTimes.Splash));
  await closeAdIfShowing();

  // --- a farm level, driven with the on-screen pedal ------------------------------------------
  await touchOn('Canvas/MainPanel/PlayButton');
  await expectUntil('active Canvas/GaragePanel true', 10);
  await touchOn('Canvas/GaragePanel/SelectButtons/SelectButton0');
  await expectUntil('active Canvas/ModePanel true', 10);
  await touchOn('Canvas/ModePanel/MountainButton');
  await expectUntil('active Canvas/LevelPanel true', 10);
  await touchOn('@GuiManagers.levelsPanel/#0');
  await expectUntil('scene GP1', 30);
  await new Promise((ok) => setTimeout(ok, 500));
  await closeAdIfShowing();
  // Level 1 opens with the phone call; the player skips it.
  await expectUntil('active Canvas/PhoneCall/SkipButton true', 10);
  await touchOn('Canvas/PhoneCall/SkipButton');
  await expectUntil('active Canvas/Controls true', 10);
  await closeAdIfShowing();
  const gas = await rectOf('Canvas/Controls/GasPedal');
  // The pedal is a dark rubber pad with a green strip across its foot (at 84-91 % of its
  // height); the measure takes the middle half of a rectangle, so this one is twice the strip's
  // middle.
  const gasFoot = gas && { x: gas.x + gas.w * 0.2, y: gas.y + gas.h * 0.845, w: gas.w * 0.6, h: gas.h * 0.06 };
  const farm = await shot('4-farm-level', gasFoot ? { gas: gasFoot } : {});
  check('the farm level is drawn: land, tractor and controls', farm.colours > 100 && farm.commonest < 0.6,
    `${farm.colours} colours, commonest ${farm.commonest.toFixed(2)}`);
  check('the gas pedal shows its green strip where the game places it', greenish(farm.gas), fmt(farm.gas));

  const start = await position('TractorRig/Tractor');
  check('the tractor is in the level', start !== null);
  if (gas && start) {
    const c = centre(gas);
    await startFrameClock();
    await page.touchscreen.touchStart(c.x, c.y);
    // The pedal is held until the tractor has gone its few metres, however long the frames
    // take: the yard is 110 m up the valley, and reaching it would end the level.
    const p = (await travel(start, 3.1)) ?? (await position('TractorRig/Tractor'));
    await page.touchscreen.touchEnd();
    moved = p ? Math.hypot(p[0] - start[0], p[2] - start[2]) : 0;
    await shot('5-driving');
    check('holding the gas pedal drove the tractor more than 3 m', moved > 3, `${moved.toFixed(2)} m`);

    // Two fingers, as on a phone: one holds the gas, the other turns the wheel clockwise.
    // The tractor sets off from a stand: every touch the test sends waits for a frame of the
    // page, so on a slow machine a wheel turned at speed is turned metres too late (on level
    // 1, into the post of the cattle grid that stands where the road swings right).
    const stood = await until(['field CarController.speed < 0.3', 'field CarController.speed > -0.3'], 15);
    const p1 = await position('TractorRig/Tractor');
    const steer = await rectOf('Canvas/Controls/Steer');
    check('the tractor stops when the gas is let go', stood,
      stood ? '' : (await probe('field CarController.speed == 0')).trim());
    if (steer && start && p1) {
      // Turning the wheel clockwise turns the tractor to the right: its heading grows.
      const turned = (a, b) => ((b[3] - a[3] + 540) % 360) - 180;
      const straight = turned(start, p1);
      check('with the wheel left alone the tractor kept its course', Math.abs(straight) < 3,
        `${straight.toFixed(1)} degrees`);
      const gasFinger = await page.touchscreen.touchStart(c.x, c.y);
      const w = centre(steer);
      const r = steer.w * 0.35;
      const wheelFinger = await page.touchscreen.touchStart(w.x, w.y - r);
      // A quick turn: a slow page hands the game a finger's path in a few long steps anyway.
      for (const deg of [35, 70, 100]) {
        const a = (deg * Math.PI) / 180;
        await wheelFinger.move(w.x + r * Math.sin(a), w.y - r * Math.cos(a));
      }
      const deadline = Date.now() + 15000;
      let p3 = null;
      let turn = 0;
      while (Date.now() < deadline && turn <= 30) {
        await new Promise((ok) => setTimeout(ok, 50));
        p3 = (await position('TractorRig/Tractor')) ?? p3;
        turn = p3 ? turned(p1, p3) : 0;
      }
      await shot('6-steering');
      await wheelFinger.end();
      await gasFinger.end();
      if (p3) {
        figures.turnedDegrees = +turn.toFixed(1);
        check('with the wheel turned right by a second finger the tractor turned right by 30 degrees',
          turn > 30, `${turn.toFixed(1)} degrees`);
        check('the tractor stays on its wheels', p3[4] > 0.87, `up ${p3[4].toFixed(2)}`);
      } else {
        check('the tractor drove on while the wheel was turned', false);
      }
    }
    const frameMs = await stopFrameClock();
    figures.farmLevelFrameMs = frameMs === null ? null : +frameMs.toFixed(1);
    // The level is still being played: a won level pays its life back.
    await expectNow('scene GP1');
    await expectNow('static GameManager.gameover == false');
    await expectNow('static GameManager.gamewin == false');
    figures.farmLevelWorkMs = await workMs();
  }
  await noteMemory();

  // --- the tab closed in the middle of the level: what the level wrote is still there ------
  await expectNow('lives == 2');
  await expectNow('pref int modeselect == 1');
  await page.close();
  await openGamePage();
  await page.goto(url);
  await expectUntil('scene Splash', 30);
  await expectNow('active Canvas/PrivacyNotice false');
  await expectNow('lives == 2');
  await expectNow('pref int modeselect == 1');

  // --- the main menu straight from the address: how soon its first frame shows --------------
  await page.close();
  await openGamePage();
  await page.goto(`${url}?scene=MainMenu`);
  await expectUntil('scene MainMenu', 30);
  // A figure for the notes, not a check: times of a shared machine are no test.
  figures.mainMenuDirectFirstFrameMs = Math.round(await page.evaluate(() => Module.fgSceneTimes.MainMenu));
  await closeAdIfShowing();
  await shot('7-main-menu-from-address');
} catch (e) {
  check('the browser test ran to its end', false, `${e.stack || e}`);
} finally {
  figures.peakMemoryMB = +(peakMemory / 1048576).toFixed(1);
  figures.droveMetres = +moved.toFixed(2);
  writeFileSync(join(outFolder, 'figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
  writeFileSync(join(outFolder, 'console.txt'), `${consoleLines.join('\n')}\n`);
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(`figures: ${JSON.stringify(figures)}`);
if (failed) console.log(`the page's console is in ${join(outFolder, 'console.txt')}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
