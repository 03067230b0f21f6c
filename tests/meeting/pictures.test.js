// Every kind of picture, from its source in one process, through the meeting, to a Buffer in a third.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { testCameras } = require('../support/cameras');
const { startDesktop } = require('../support/desktop');
const {
  announcedRegions,
  existingRegions,
  openRoom,
  paintQuadrants,
  plugCard,
  quadrantsWith,
  startViewer,
} = require('./room');

const screen = (size, grey = 235) => ({ isScreen: true, size, quadrants: quadrantsWith(grey) });

for (const scrambled of [false, true]) {
  test(`camera, preview, desktop, window and card arrive ${scrambled ? 'scrambled' : 'plain'}`, async (t) => {
    const desktop = await startDesktop(t);
    const cameras = testCameras(t);
    const camera = cameras.plug({ id: 'front', kind: 'builtin', sizes: '640x480', grey: 100 });
    // No stride that is rounded up would fit this width.
    const card = await plugCard(t, cameras, { sizes: '850x478', grey: 170 });
    const room = openRoom(t);
    const [ann, bo] = await Promise.all([
      room.user('ann', { env: { ...desktop.env, ...card.env }, scrambled }),
      room.user('bo', { scrambled }),
    ]);
    const [annSees, boSees] = await Promise.all([startViewer(t, ann), startViewer(t, bo)]);
    const expect = async (viewer, uid, picture) =>
      assert.equal((await viewer.see(uid, picture)).scrambled, scrambled);
    const cameraPicture = { size: [640, 480], quadrants: quadrantsWith(100) };

    assert.equal(await ann.getVideoDevice(), camera.id);
    assert.equal(await ann.startPreview(), 0);
    await expect(annSees, '', cameraPicture);

    await Promise.all([ann.join(), bo.join()]);
    await expect(boSees, 'ann', cameraPicture);
    await expect(annSees, 'ann', cameraPicture);

    const wallpaper = await desktop.openWindow({ geometry: [0, 0, 800, 600], undecorated: true });
    await paintQuadrants(wallpaper, 800, 600);
    await ann.setLocalScreenFrameCallback(true);
    assert.equal(await ann.scShareDesktop((await ann.scGetDesktopList())[0].id), 0);
    await expect(boSees, 'ann', screen([800, 600]));
    await expect(annSees, 'ann', screen([800, 600]));
    await ann.scShareStop();

    const window = await desktop.openWindow({
      geometry: [20, 20, 302, 202],
      undecorated: true,
      title: 'Notes',
    });
    await paintQuadrants(window, 302, 202);
    assert.equal(await ann.scShareWindow(window.id), 0);
    await expect(boSees, 'ann', screen([302, 202]));
    await ann.scShareStop();

    await card.share(ann, false);
    await expect(boSees, 'ann', screen([850, 478], 170));
    await expect(boSees, 'ann', cameraPicture);
  });
}

test('a stream that outgrows its region goes on in a new one', async (t) => {
  const desktop = await startDesktop(t, { width: 1600, height: 900 });
  await paintQuadrants(
    await desktop.openWindow({ geometry: [0, 0, 1600, 900], undecorated: true }),
    1600,
    900,
  );
  const room = openRoom(t);
  const [ann, bo] = await Promise.all([room.user('ann', { env: desktop.env }), room.user('bo')]);
  const viewer = await startViewer(t, bo);
  const limitTo = (width, height) =>
    ann.scSetCaptureFrameResolutionLimit({ maxResolutionWidth: width, maxResolutionHeight: height });
  await Promise.all([ann.join(), bo.join()]);

  await limitTo(800, 450);
  await ann.scShareDesktop((await ann.scGetDesktopList())[0].id);
  await viewer.see('ann', screen([800, 450]));
  const [first] = announcedRegions(bo);

  await limitTo(1600, 900);
  await viewer.see('ann', screen([1600, 900]));
  await viewer.until(() => existingRegions(bo).length === 1);
  assert.notEqual(existingRegions(bo)[0], first);
});
