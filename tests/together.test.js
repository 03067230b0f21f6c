// All addons at work in one process, where they share the loop, the display, the sound server and the libraries.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const { startAllAddons } = require('./support/all-addons');
const { testCameras } = require('./support/cameras');
const { privateCrashQueue } = require('./support/crash-queue');
const { startDesktop } = require('./support/desktop');
const { startHost } = require('./support/host');
const { startSoundServer } = require('./support/sound');
const { waitFor } = require('./support/wait');
const { writeTone } = require('./support/wav');

/** The lower half of the screen, where no window lies. */
const TIP_AREA = { x: 0, y: 300, width: 800, height: 300 };

async function useWhatNeedsNoService({ diagnose, power, vireo, 'rtc-client': client }) {
  assert.notEqual(await diagnose.getOsVersion('unknown'), 'unknown');
  await power.startWatch(50);
  assert.ok((await power.getPowerRemain()) <= 100);
  assert.deepEqual(await client.getVideoFrames(), []);
  assert.equal(await vireo.joinMeeting('token', 'room', 'ada', '', ''), 0);
  await vireo.events.next('JOIN_CHANNEL_SUCCESS');
}

async function useDesktop(addons, desktop) {
  const { authority, remotecontrol, remotewindowmanager, vireo, widget, windowmanager } = addons;
  const window = await desktop.openWindow({ geometry: [100, 100, 200, 150], title: 'Notes' });
  assert.equal(await authority.getScreenRecordAuthorizationStatus(), 'granted');
  await waitFor(async () => (await vireo.scGetWindowList()).some(({ title }) => title === 'Notes'));
  assert.ok((await remotewindowmanager.getWindowRect(window.id)).width >= 200, 'its frame counts too');
  assert.equal(await windowmanager.setWinTopOnFullscreen(window.handle), 0);

  const [display] = await vireo.scGetDesktopList();
  await vireo.setLocalScreenFrameCallback(true);
  assert.equal(await vireo.scShareDesktop(display.id), 0);
  await vireo.events.next('SHARE_MEMORY_UPDATE', (_, diffs) => diffs.some(({ isScreen }) => isScreen));

  const tipPixels = async () => (await desktop.screenshot()).bgra.subarray(TIP_AREA.y * TIP_AREA.width * 4);
  const background = await tipPixels();
  assert.equal(await widget.createTipWindow(TIP_AREA, 'You are sharing', 600_000, 0), 1);
  await waitFor(async () => !background.equals(await tipPixels()));

  await remotewindowmanager.registerDesktopMouseTrackingObserver(display.id);
  assert.equal(await remotecontrol.StartClient(0, 0, 800, 600), 0);
  let x = 0;
  await waitFor(async () => {
    await desktop.xdotool('mousemove', 10 + (++x % 50), 10);
    return remotewindowmanager.events.all('ON_MOUSE_EVENT').length > 0;
  });
}

async function missDesktop({ remotewindowmanager, vireo, widget, windowmanager }) {
  assert.deepEqual(await vireo.scGetDesktopList(), []);
  assert.equal(await vireo.scShareDesktop(1), -1);
  assert.equal((await remotewindowmanager.getWindowRect(1)).width, 0);
  assert.notEqual(await windowmanager.setWinTopOnFullscreen(Buffer.alloc(8, 1)), 0);
  assert.equal(await widget.createTipWindow(TIP_AREA, 'Nobody sees this', 600_000, 0), 0);
}

async function useSound({ devicemanager, echotest, uss, vireo }, tone, sound) {
  await waitFor(async () => (await devicemanager.getPlaybackDevice()) === 'speaker');
  assert.equal(await vireo.getPlaybackDevice(), 'speaker');
  assert.equal(await devicemanager.startSpeakerTest(tone), 0);
  await sound.waitForTone('speaker', 440);
  assert.equal(await uss.ussStart('ABCDEF'), 0);
  assert.equal(await echotest.startEchoTest(tone, tone), 0);
}

async function missSound({ devicemanager, echotest, uss }, tone) {
  assert.deepEqual(await devicemanager.getPlaybackDevices(), []);
  assert.equal(await devicemanager.startSpeakerTest(tone), -1);
  assert.equal(await uss.ussStart('ABCDEF'), -1);
  assert.equal(await echotest.startEchoTest(tone, tone), 0);
  assert.equal((await echotest.events.next('ECHO_TEST_RESULT'))[0], 3, 'no verdict');
}

for (const [machine, hasDisplay, hasSound] of [
  ['a display and a sound server', true, true],
  ['a display alone', true, false],
  ['a sound server alone', false, true],
  ['neither a display nor a sound server', false, false],
]) {
  test(`all addons work in one process with ${machine}, and let it exit`, async (t) => {
    const desktop = hasDisplay && (await startDesktop(t));
    const sound = hasSound && (await startSoundServer(t));
    const env = { ...privateCrashQueue(t).env, ...testCameras(t).env, ...desktop.env, ...sound.env };
    const host = startHost(t, { env });
    const tone = writeTone(path.join(host.home, 'tone.wav'), { hertz: 440, seconds: 10 });
    const addons = await startAllAddons(host);

    await useWhatNeedsNoService(addons);
    await (desktop ? useDesktop(addons, desktop) : missDesktop(addons));
    await (sound ? useSound(addons, tone, sound) : missSound(addons, tone));

    assert.deepEqual(await host.exit(7), { code: 7, signal: null }, host.stderr);
    for (const [name, { events }] of Object.entries(addons))
      assert.deepEqual(events.all('THROW_ERROR'), [], name);
  });
}
