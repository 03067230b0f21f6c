// Choosing, starting and stopping what is shared, on a real desktop and an emulated card.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { testCameras } = require('../../../tests/support/cameras');
const { startDesktop } = require('../../../tests/support/desktop');
const { CARD_USB_ID, fakeHardware } = require('../../../tests/support/hardware');
const { waitFor } = require('../../../tests/support/wait');
const { withFakeKit } = require('./fake-kit');

async function withDesktop(t, env = {}) {
  const desktop = await startDesktop(t);
  const fake = await withFakeKit(t, { env: { ...desktop.env, ...env } });
  const [{ id }] = await fake.vireo.scGetDesktopList();
  return { ...fake, desktop, shareDesktop: () => fake.vireo.scShareDesktop(id) };
}

async function withDesktopAndCard(t) {
  const cameras = testCameras(t);
  cameras.plug({ id: 'card', usb: CARD_USB_ID, serial: 'A1' });
  const hardware = await fakeHardware(t);
  const card = await hardware.plugCard({ serial: 'A1', signal: true });
  const fake = await withDesktop(t, { ...cameras.env, ...hardware.env });
  return { ...fake, shareCard: () => fake.vireo.scShareCaptureCard(card.id, false) };
}

function pngSize(dataUrl) {
  const png = Buffer.from(dataUrl.replace('data:image/png;base64,', ''), 'base64');
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

test('displays and windows are listed and pictured, except for ignored windows', async (t) => {
  const { desktop, vireo } = await withDesktop(t);
  const title = 'Grüße 🎥';
  const setup = {
    geometry: [10, 20, 320, 180],
    undecorated: true,
    title,
    class: ['notes', 'Notes'],
    icon: 'ff0000',
  };
  const window = await desktop.openWindow(setup);
  const { id, pid } = window;

  const [display] = await vireo.scGetDesktopList();
  assert.deepEqual(display, {
    id: display.id,
    handle: display.id,
    primary: 1,
    x: 0,
    y: 0,
    width: 800,
    height: 600,
  });
  const icon = await vireo.scGetWindowIcon(2 ** 32 + id);
  assert.ok(pngSize(icon)[0] > 0);
  assert.deepEqual(await vireo.scGetWindowList(), [
    { id, pid, handle: id, application: 'Notes', title, x: 10, y: 20, width: 320, height: 180, icon },
  ]);

  for (const [kind, shown, size] of [
    ['Desktop', display.id, [80, 60]],
    ['Window', id, [160, 90]],
  ]) {
    const thumbnail = await vireo[`scGet${kind}Thumbnail`](shown, ...size);
    assert.deepEqual(pngSize(thumbnail), size);
    assert.equal(await vireo[`scGet${kind}ThumbnailAllAsync`](...size), 0);
    assert.deepEqual(await vireo.events.next(`${kind.toUpperCase()}_THUMBNAIL`), [{ [shown]: thumbnail }]);
  }

  const byHandle = { ignoreType: 1, windowHandle: window.handle, windowPid: 0, windowTitles: [] };
  const byTitle = {
    ignoreType: 2,
    windowHandle: Buffer.alloc(0),
    windowPid: pid,
    windowTitles: ['Other', title],
  };
  for (const [ignored, undo] of [
    [byHandle, vireo.scRemoveIgnoreWindow],
    [byTitle, vireo.scRemoveIgnoreWindow],
    [byTitle, vireo.scClearIgnoreWindow],
  ]) {
    await vireo.scAddIgnoreWindow(ignored);
    assert.equal((await vireo.scGetWindowList()).length, 0);
    await undo(ignored);
    assert.equal((await vireo.scGetWindowList()).length, 1);
  }
});

test("a share reports its start, its pauses and its window's end", async (t) => {
  const { desktop, kit, vireo, shareDesktop } = await withDesktop(t);
  const window = await desktop.openWindow({ geometry: [100, 100, 320, 180], title: 'Notes' });
  const nextStatus = () => vireo.events.next('SCREEN_CAPTURE_STATUS');
  await vireo.scSetCaptureFps(30);
  assert.equal(await vireo.scGetCaptureFps(), 30);

  assert.equal(await vireo.scShareWindow(window.id), 0);
  assert.equal(await shareDesktop(), -1);
  assert.deepEqual(await kit.takeMessages(), ['publishScreen(false)']);
  await vireo.scSharePause();
  await vireo.scShareResume();
  assert.deepEqual([await nextStatus(), await nextStatus(), await nextStatus()], [[1, 1], [2, 2], [3, 1]]); // prettier-ignore

  await window.close();
  await vireo.events.next('SCREEN_CAPTURE_STATUS', (status, cause) => status === 4 && cause === 1);
  await waitFor(async () => (await shareDesktop()) === 0);
});

test('a share that ends before its start is delivered reports nothing after its end', async (t) => {
  const { host, vireo, initEngine, takeEvents } = await withDesktop(t);
  const [{ id }] = await vireo.scGetDesktopList();
  for (const end of ['scShareStop', 'leaveMeeting', 'destroy']) {
    await takeEvents();
    const answer = await host.run(
      ({ vireo: addon }, display, ending) => {
        const result = addon.scShareDesktop(display);
        for (const until = Date.now() + 300; Date.now() < until;); // the JavaScript thread is busy
        addon[ending]();
        return result;
      },
      id,
      end,
    );
    assert.equal(answer, 0);
    const { events } = await takeEvents();
    assert.deepEqual(
      events.filter(([name]) => name === 'SCREEN_CAPTURE_STATUS'),
      [],
      end,
    );
    await initEngine();
  }
  assert.equal(await vireo.scShareDesktop(id), 0);
  assert.deepEqual(await vireo.events.next('SCREEN_CAPTURE_STATUS'), [1, 1]);
});

test('a card and a screen are never shared together', async (t) => {
  const { kit, vireo, takeEvents, shareCard, shareDesktop } = await withDesktopAndCard(t);
  await vireo.scSetCaptureFrameResolutionLimit({ maxResolutionWidth: 1000, maxResolutionHeight: 1000 });

  await waitFor(async () => (await shareCard()) === 0);
  assert.equal(await shareDesktop(), -1);
  await vireo.scSharePause();
  assert.deepEqual((await takeEvents()).events, [['SHARE_CAPTURE_CARD_SIZE', 640, 480]]);
  assert.equal(await shareCard(), 0);
  await vireo.scShareStop();

  assert.equal(await shareDesktop(), 0);
  assert.equal(await shareCard(), -1);
  await vireo.scShareStop();

  const oneShare = ['publishScreen(false)', 'unpublishScreen()'];
  assert.deepEqual(await kit.takeMessages(), [...oneShare, ...oneShare, ...oneShare]);
});

test('a share that fails leaves none behind', async (t) => {
  const { kit, vireo, shareCard, shareDesktop } = await withDesktopAndCard(t);
  await kit.answer(-3);
  await waitFor(async () => (await shareCard()) === -3);
  assert.equal(await shareDesktop(), -3);
  await kit.answer(0);
  assert.equal(await vireo.scShareCaptureCard('no such card', true), -1);

  assert.equal(await shareDesktop(), 0);
  await vireo.scSharePause();
  await vireo.events.next('SCREEN_CAPTURE_STATUS', (status) => status === 2);
  await vireo.scShareStop();
  assert.equal(await shareCard(), 0);
});

test('a leave, a second init and destroy each stop the running share first', async (t) => {
  const { kit, vireo, initEngine, shareCard, shareDesktop } = await withDesktopAndCard(t);
  for (const share of [shareCard, shareDesktop]) {
    for (const end of [vireo.leaveMeeting, initEngine, vireo.destroy]) {
      await waitFor(async () => (await share()) === 0);
      await kit.takeMessages();
      await end();
      assert.equal((await kit.takeMessages())[0], 'unpublishScreen()');
    }
    await initEngine();
  }
  assert.equal(await shareCard(), 0);
});
