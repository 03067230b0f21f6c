// Coming and going, and what is left afterwards.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');
const { testCameras } = require('../support/cameras');
const { startDesktop } = require('../support/desktop');
const { readLogs } = require('../support/files');
const { startSoundServer } = require('../support/sound');
const { waitFor } = require('../support/wait');
const { TOKEN, announcedRegions, existingRegions, openRoom, quadrantsWith, startViewer } = require('./room');

const [QUIT, DROPPED] = [0, 1];
const O_CLOEXEC = 0o2000000;
const PICTURE = { size: [640, 480], quadrants: quadrantsWith(200) };

/** Ann has a camera, and Bo sees it. */
async function meet(t, env = {}) {
  const cameras = testCameras(t);
  cameras.plug({ id: 'front', sizes: '640x480' });
  const room = openRoom(t);
  const [ann, bo] = await Promise.all([
    room.user('ann', { env: { ...cameras.env, ...env } }),
    room.user('bo'),
  ]);
  const viewer = await startViewer(t, bo);
  await Promise.all([ann.join(), bo.join()]);
  await viewer.see('ann', PICTURE);
  return { ann, bo, viewer };
}

test('either side can leave and rejoin, or destroy its engine and init again, and no region stays', async (t) => {
  const { ann, bo, viewer } = await meet(t);
  const restart = async (user) => (await user.destroy(), user.init());

  for (const depart of [(user) => user.leaveMeeting(), restart]) {
    for (const [leaver, stayer] of [
      [bo, ann],
      [ann, bo],
    ]) {
      await depart(leaver);
      assert.equal((await stayer.events.next('USER_LEAVE'))[1], QUIT);
      await viewer.until(() => existingRegions(bo).length === 0);

      await leaver.join();
      await viewer.until(() => existingRegions(bo).length === 1);
      const { frameId } = await viewer.see('ann', PICTURE);
      await waitFor(async () => (await viewer.see('ann', PICTURE)).frameId !== frameId);
    }
  }

  for (const { host } of [ann, bo]) {
    assert.match(readLogs(host.home), /joinChannel/);
    assert.ok(!readLogs(host.home).includes(TOKEN));
  }
});

test("a killed user's streams and regions go", async (t) => {
  const { ann, bo, viewer } = await meet(t);
  ann.host.kill('SIGKILL');
  await ann.host.ended();

  assert.deepEqual(await bo.events.next('USER_LEAVE'), ['ann', DROPPED]);
  await bo.events.next('STREAM_REMOVED', (uid) => uid === 'ann');
  await viewer.until(() => existingRegions(bo).length === 0);
});

test('an exit in the middle of a share leaves no region, and gives the user the speaker back', async (t) => {
  const [desktop, sound] = await Promise.all([startDesktop(t), startSoundServer(t)]);
  const { ann, bo } = await meet(t, { ...desktop.env, ...sound.env });
  await ann.enableLocalPreview();
  await ann.setLocalScreenFrameCallback(true);
  await ann.enableDebug(true);
  await ann.scShareDesktop((await ann.scGetDesktopList())[0].id);
  await waitFor(async () => (await sound.defaultSpeaker()) !== 'speaker');
  await waitFor(() => announcedRegions(ann).length === 2 && announcedRegions(bo).length === 2);

  for (const user of [bo, ann]) {
    assert.deepEqual(await user.host.exit(7), { code: 7, signal: null });
    assert.deepEqual(existingRegions(user), []);
  }
  assert.equal(await sound.defaultSpeaker(), 'speaker');
});

/**
 * The descriptors of `host` that a program it starts would inherit, each with what it stands for. Its standard
 * ones, its channel to the test and those that the test inherited too are not ours.
 */
async function inheritedDescriptors(host) {
  const channel = await host.run(() => process.env.NODE_CHANNEL_FD);
  const folder = `/proc/${host.pid}/fd`;
  const target = (fd) => fs.readlinkSync(`${folder}/${fd}`);
  const alsoTheTests = (fd) => {
    try {
      return fs.readlinkSync(`/proc/self/fd/${fd}`) === target(fd);
    } catch {
      return false;
    }
  };
  return fs
    .readdirSync(folder)
    .filter((fd) => Number(fd) > 2 && fd !== channel && !alsoTheTests(fd))
    .flatMap((fd) => {
      try {
        const info = fs.readFileSync(`/proc/${host.pid}/fdinfo/${fd}`, 'utf8');
        const flags = parseInt(/^flags:\s+(\d+)$/m.exec(info)[1], 8);
        return (flags & O_CLOEXEC) === 0 ? [`${fd} ${target(fd)}`] : [];
      } catch {
        return []; // closed meanwhile
      }
    });
}

test('a program that the client starts inherits none of its descriptors', async (t) => {
  const desktop = await startDesktop(t);
  const { ann } = await meet(t, desktop.env);
  assert.deepEqual(await inheritedDescriptors(ann.host), []);
  assert.equal(await ann.startPreview(), 0);
  assert.equal(await ann.scShareDesktop((await ann.scGetDesktopList())[0].id), 0);
  await ann.events.next('SHARE_MEMORY_UPDATE');
  assert.deepEqual(await inheritedDescriptors(ann.host), []);
});
