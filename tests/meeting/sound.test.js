// The sound of a share. Each user has a sound server of their own, as on two machines.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { testCameras } = require('../support/cameras');
const { startDesktop } = require('../support/desktop');
const { startSoundServer } = require('../support/sound');
const { waitFor } = require('../support/wait');
const { openRoom, plugCard } = require('./room');

const [VOICE, COMPUTER, CARD] = [440, 1000, 2000];

test("the computer's sound and then a card's are heard at both ends, and the voice returns between them", async (t) => {
  const [desktop, here, there] = await Promise.all([
    startDesktop(t),
    startSoundServer(t),
    startSoundServer(t),
  ]);
  const cameras = testCameras(t);
  cameras.plug({ id: 'front', kind: 'builtin' });
  const card = await plugCard(t, cameras);
  await here.addSpeaker('cable');
  await here.addMicrophone(`usb-${card.serial}`, 'cable');
  const room = openRoom(t);
  const [ann, bo] = await Promise.all([
    room.user('ann', { env: { ...desktop.env, ...here.env, ...card.env } }),
    room.user('bo', { env: there.env }),
  ]);
  assert.equal(await ann.setRecordingDevice('microphone'), 0);
  await Promise.all([ann.join(), bo.join()]);
  await here.playTone('room', VOICE);
  await there.waitForTone('speaker', VOICE);

  await ann.enableDebug(true);
  assert.equal(await ann.scShareDesktop((await ann.scGetDesktopList())[0].id), 0);
  await waitFor(async () => (await here.defaultSpeaker()) === 'HalvoranAudioDevice_UID');
  await here.playTone('default', COMPUTER);
  await there.waitForTone('speaker', COMPUTER);
  await here.waitForTone('speaker', COMPUTER);

  await ann.scShareStop();
  assert.equal(await here.defaultSpeaker(), 'speaker');
  await there.waitForNoTone('speaker', COMPUTER);
  await there.waitForTone('speaker', VOICE);

  await here.playTone('cable', CARD);
  await card.share(ann, true);
  await there.waitForTone('speaker', CARD);
  await here.waitForTone('speaker', CARD);

  await ann.scShareStop();
  await there.waitForNoTone('speaker', CARD);
  await here.waitForNoTone('speaker', CARD);
});
