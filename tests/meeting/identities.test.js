// A participant chooses their own uid; whatever they choose, their pictures stay theirs.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { once } = require('node:events');
const test = require('node:test');
const { cleanUp } = require('../support/cleanup');
const { startDesktop } = require('../support/desktop');
const { runtimeFolder } = require('../support/host');
const { binPath } = require('../support/paths');
const { openRoom, paintQuadrants, quadrantsWith, startViewer } = require('./room');

/** A participant of the kit's own making in the meeting of `room`, sending camera pictures of this size. */
function joinWithCamera(t, room, uid, [width, height]) {
  const env = { ...process.env, XDG_RUNTIME_DIR: runtimeFolder(t) }; // where the test's hosts meet
  const peer = spawn(binPath('kit-participant'), [room.appId, 'room', uid, width, height], { env });
  const closed = once(peer, 'close');
  cleanUp(t, () => peer.stdin.end() && closed);
}

test('a uid that ends like the key of a screen names its own user', async (t) => {
  const desktop = await startDesktop(t);
  await paintQuadrants(await desktop.openWindow({ geometry: [0, 0, 800, 600], undecorated: true }), 800, 600);
  const room = openRoom(t);
  const [ann, bob] = await Promise.all([room.user('ann'), room.user('bob', { env: desktop.env })]);
  const annSees = await startViewer(t, ann);
  await Promise.all([ann.join(), bob.join()]);
  assert.equal(await bob.scShareDesktop((await bob.scGetDesktopList())[0].id), 0);
  const bobsScreen = { isScreen: true, size: [800, 600], quadrants: quadrantsWith(235) };
  await annSees.see('bob', bobsScreen);

  joinWithCamera(t, room, 'bob_screen_suffix', [64, 48]);
  // The kit's test pictures: each sample follows from its place.
  const malloryPicture = {
    size: [64, 48],
    quadrants: [
      [100, 100, 150],
      [132, 116, 166],
      [12, 184, 234],
      [44, 200, 250],
    ],
  };
  await annSees.see('bob_screen_suffix', malloryPicture);
  for (let read = 0; read < 20; read++) await annSees.see('bob', bobsScreen);
  assert.deepEqual(
    ann.events
      .all('SHARE_MEMORY_UPDATE')
      .flatMap(([op, diffs]) => (op === 0 ? diffs : []))
      .map(({ uid, isScreen }) => [uid, isScreen]),
    [
      ['bob', true],
      ['bob_screen_suffix', false],
    ],
  );
});
