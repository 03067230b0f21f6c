// What the kit's callbacks become: events, reports, and frames in shared memory.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const test = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { waitFor } = require('../../../tests/support/wait');
const { withFakeKit } = require('./fake-kit');

const HIGH = 2 ** 32;
const speakers = [{ uid: 'bo', volume: 9 }, { uid: 'ann', volume: 200 }]; // prettier-ignore
const stats = {
  duration: HIGH - 10,
  txBytes: HIGH - 9,
  rxBytes: HIGH - 8,
  txKBitRate: HIGH - 7,
  rxKBitRate: HIGH - 6,
  txAudioKBitRate: HIGH - 5,
  rxAudioKBitRate: HIGH - 4,
  txVideoKBitRate: HIGH - 3,
  rxVideoKBitRate: HIGH - 2,
  userCount: HIGH - 1,
  cpuAppUsage: 0.25,
  cpuTotalUsage: 0.5,
};

// The callback, its arguments, its event, its report, and the report's level unless that is info.
// prettier-ignore
const CALLBACKS = [
  ['didOccurWarning', [HIGH + 1], ['WARNING', 1], 'onWarning errorCode:1', 'warning'],
  ['didOccurError', [HIGH + 1], ['ERROR', HIGH + 1], 'onError errorCode:1', 'error'],
  ['didJoinChannel', ['room', 'ann', 5], ['JOIN_CHANNEL_SUCCESS', 'room', 'ann', 5], 'onJoinChannelSuccess channelID:room uid:ann elapsed:5'],
  ['didRejoinChannel', ['room', 'ann', 6], ['REJOIN_CHANNEL_SUCCESS', 'room', 'ann', 6], 'onRejoinChannelSuccess channelID:room uid:ann elapsed:6'],
  ['connectionDidInterrupted', [], ['CONNECTION_INTERRUPTED'], 'onConnectionInterrupted'],
  ['connectionDidLost', [], ['CONNECTION_LOST'], 'onConnectionLost'],
  ['websocketDisconnect', [], ['WEBSOCKET_DISCONNECT'], 'onWebsocketDisconnect'],
  ['didJoinedOfUid', ['bø\0', 7], ['USER_JOIN', 'bø\0', 7], 'onUserJoined uid:bø\0 elapsed:7'],
  ['didOfflineOfUid', ['bo', HIGH + 2], ['USER_LEAVE', 'bo', 2], 'onUserLeft uid:bo reason:2'],
  ['didVideoMuted', [true, 'bo'], ['USER_MUTE_VIDEO', 'bo', true], 'onVideoMuted uid:bo muted:muted'],
  ['didAudioMuted', [false, 'bo'], ['USER_MUTE_AUDIO', 'bo', false], 'onAudioMuted uid:bo muted:unmuted'],
  ['didVideoEnabled', [true, 'bo'], ['USER_ENABLE_VIDEO', 'bo', true], 'onVideoEnabled uid:bo enable:enabled'],
  ['didAudioEnabled', [false, 'bo'], ['USER_ENABLE_AUDIO', 'bo', false], 'onAudioEnabled uid:bo enable:disabled'],
  ['didLocalVideoEnabled', [false, 'bo'], ['USER_ENABLE_LOCAL_VIDEO', 'bo', false], 'onLocalVideoEnabled uid:bo enable:disabled'],
  ['didLocalAudioEnabled', [true, 'bo'], ['USER_ENABLE_LOCAL_AUDIO', 'bo', true], 'onLocalAudioEnabled uid:bo enable:enabled'],
  ['didStreamSizeChange', ['bo', 64, 48, -90], ['STREAM_SIZE_CHANGE', 'bo', 64, 48, -90], null],
  ['firstLocalVideoFrameWithSize', [[639.9, 360], 8], ['FIRST_LOCAL_VIDEO_FRAME', 639, 360, 8], 'onFirstLocalVideoFrame width:639.900000 height:360.000000'],
  ['firstLocalScreenFrameWithSize', [[4, 2], 8], null, 'onFirstLocalScreenFrame width:4.000000 height:2.000000'],
  ['firstRemoteVideoFrameOfUid', ['bo', [4, 2.5], 9], ['FIRST_REMOTE_VIDEO_FRAME', 'bo', 4, 2, 9], 'onFirstRemoteVideoFrame uid:bo width:4.000000 height:2.500000'],
  ['firstRemoteScreenFrameOfUid', ['bo', [4, 2], 9], null, 'onFirstRemoteScreenFrame uid:bo width:4.000000 height:2.000000 elapsed:9'],
  ['firstRemoteAudioFrameOfUid', ['bo', 9], ['FIRST_REMOTE_AUDIO_FRAME', 'bo', 9], 'onFirstRemoteAudioFrame uid:bo elapsed:9'],
  ['reportRtcStats', [stats.duration], ['RTC_STATS', stats], null],
  ['reportAudioVolumeIndicationOfSpeakers', [speakers, 200], ['AUDIO_VOLUME_CHANGE', speakers, 200], null],
  ['networkQuality', ['bo', HIGH + 1, 4], ['NETWORK_QUALITY', 'bo', 1, 4], null],
];

const stream = (uid, sid, isScreen = false, profiles = []) => ({ uid, sid, isScreen, profiles });
const removal = (sid, uid, isScreen) => ({ sid, uid, bufferSize: 0, isScreen, path: '', bufferNumber: 0 });
const regionOwners = async (vireo) =>
  (await vireo.getShareMemoryInfo()).map(({ sid, uid }) => `${uid}/${sid}`).sort();

test('each callback becomes its event and its report', async (t) => {
  const { kit, takeEvents } = await withFakeKit(t);
  for (const [name, args, event, report, level = 'info'] of CALLBACKS) {
    await kit[name](...args);
    assert.deepEqual(await takeEvents(), {
      events: event ? [event] : [],
      reports: report ? [[level, report]] : [],
    });
  }
});

test("a stream's region is withdrawn when its video is given up and before the stream is removed", async (t) => {
  const { kit, takeEvents } = await withFakeKit(t);
  const profiles = [{ width: 640, height: 360, maxKbps: 800, frameRate: 15, scaleMode: 2 }];
  const screen = stream('bo', 's1', true, profiles);
  const soundOnly = { subscribeVideo: false, subscribeAudio: true, videoIndex: 1 };
  const withdrawal = ['SHARE_MEMORY_UPDATE', 1, [removal('s1', 'bo_screen_suffix', true)]];

  await kit.didStreamAdded(screen);
  await kit.didStreamSubscribed(HIGH, 's1', soundOnly);
  await kit.didStreamSubscribed(0, 's1', soundOnly);
  await kit.didStreamRemoved(screen);
  await kit.didStreamRemoved(screen);

  assert.deepEqual((await takeEvents()).events, [
    ['STREAM_ADDED', 'bo', 's1', true, profiles],
    ['STREAM_SUBSCRIBED', 0, 's1', soundOnly], // a failure, whose code only looks like success in 32 bits
    ['STREAM_SUBSCRIBED', 0, 's1', soundOnly],
    withdrawal,
    withdrawal,
    ['STREAM_REMOVED', 'bo', 's1', true],
    ['SHARE_MEMORY_UPDATE', 1, []],
    ['STREAM_REMOVED', 'bo', 's1', true],
  ]);
});

test('every frame is announced, and a known stream has one written in each tick', async (t) => {
  const { host, kit, vireo, takeEvents } = await withFakeKit(t);
  assert.equal(await kit.videoFrame('bo', 16, 4, 50), false);
  const frame = {
    uid: 'bo',
    width: 16,
    height: 4,
    yStride: 24,
    uStride: 12,
    vStride: 10,
    type: 7,
    rotation: 90,
  };
  assert.deepEqual((await takeEvents()).events, [['SERVER_VIDEO_FRAME', { ...frame, bufferSize: 140 }]]);
  // An odd height has its last chroma row all the same: 24 * 5 + (12 + 10) * 3.
  await kit.videoFrame('bo', 16, 5, 50);
  assert.deepEqual((await takeEvents()).events, [
    ['SERVER_VIDEO_FRAME', { ...frame, height: 5, bufferSize: 186 }],
  ]);

  await kit.didStreamAdded(stream('bo', 's1'));
  const twoInOneTick = (addons) => [50, 60].map((luma) => addons['fake-kit'].videoFrame('bo', 16, 4, luma));
  assert.deepEqual(await host.run(twoInOneTick), [true, false]);
  const [, [{ path }]] = await vireo.events.next('SHARE_MEMORY_UPDATE');
  const region = () => fs.readFileSync(`/dev/shm/${path}`);
  const header = Array.from({ length: 10 }, (_, index) => region().readUInt32LE(4 * index));
  assert.deepEqual(header, [0, 2, 0, 16, 4, 7, 90, 24, 12, 10]);
  assert.equal(region()[40], 50);

  await waitFor(() => kit.videoFrame('bo', 16, 4, 70));
  assert.equal(region()[40], 70);
});

test('local frames belong to the preview before a join, and to the local user after it', async (t) => {
  const { kit, vireo } = await withFakeKit(t);
  await vireo.startPreview();
  await kit.videoFrame('', 16, 4, 50);
  assert.deepEqual(await regionOwners(vireo), ['/__preview_stream__0']);

  await vireo.joinMeeting('', 'room', 'ann', '', '');
  const [op, diffs] = await vireo.events.next('SHARE_MEMORY_UPDATE', (op) => op === 1);
  await vireo.doUpdateShareMemory(op, diffs);
  await kit.didStreamAdded(stream('ann', 'camera'));
  await kit.didStreamAdded(stream('ann', 'screen', true));
  await kit.videoFrame('', 16, 4, 50);
  await kit.screenFrame('', 16, 4, 50);
  assert.deepEqual(await regionOwners(vireo), ['ann/camera', 'ann/screen']);

  await vireo.leaveMeeting();
  await vireo.doUpdateShareMemory(...(await vireo.events.next('SHARE_MEMORY_UPDATE', (op) => op === 2)));
  assert.equal(await kit.videoFrame('ann', 16, 4, 50), false);
  assert.deepEqual(await regionOwners(vireo), []);
});

test('the user filter holds back cameras, but no screen', async (t) => {
  const { kit, vireo } = await withFakeKit(t);
  await vireo.filterUserFrame(['cy']);
  for (const uid of ['bo', 'cy']) {
    await kit.didStreamAdded(stream(uid, `camera-${uid}`));
    await kit.didStreamAdded(stream(uid, `screen-${uid}`, true));
    await kit.videoFrame(uid, 16, 4, 50);
    await kit.screenFrame(uid, 16, 4, 50);
  }
  assert.deepEqual(await regionOwners(vireo), ['bo/screen-bo', 'cy/camera-cy', 'cy/screen-cy']);
});

test('scrambling is chosen with the engine, the number of buffers with each region', async (t) => {
  const { host, kit, vireo, initEngine } = await withFakeKit(t);
  async function newRegion(sid) {
    await kit.didStreamAdded(stream(sid, sid));
    await kit.videoFrame(sid, 16, 4, 50);
    const [, [diff]] = await vireo.events.next('SHARE_MEMORY_UPDATE', (op) => op === 0);
    const bytes = fs.readFileSync(`/dev/shm/${diff.path}`);
    assert.equal(bytes.length, diff.bufferSize * diff.bufferNumber);
    return { scrambled: bytes.readUInt32LE(8), buffers: diff.bufferNumber };
  }

  await vireo.enableFrameEncrypt(true);
  await vireo.setMultiBufferNumber(3);
  assert.deepEqual(await newRegion('a'), { scrambled: 0, buffers: 3 });
  await vireo.setMultiBufferNumber(-2);
  assert.deepEqual(await newRegion('b'), { scrambled: 0, buffers: 1 });

  await vireo.setMultiBufferNumber(2 ** 62);
  assert.deepEqual(await newRegion('huge'), { scrambled: 0, buffers: 16 });
  await waitFor(() => /num: 4611686018427387904 is outside 1 to 16, taken as 16\n/.test(readLogs(host.home)));

  await vireo.destroy();
  await initEngine();
  assert.deepEqual(await newRegion('c'), { scrambled: 1, buffers: 1 });
});

test("clearShareMemory removes a killed process's regions and its own, but nothing else", async (t) => {
  const [killed, next] = await Promise.all([withFakeKit(t), withFakeKit(t)]);
  const regions = [];
  for (const { kit, vireo } of [killed, next]) {
    await kit.didStreamAdded(stream('bo', 's1'));
    await kit.videoFrame('bo', 16, 4, 50);
    regions.push(...(await vireo.getShareMemoryInfo()));
  }
  const foreign = { ...regions[0], path: `foreign-${process.pid}` };
  const files = [...regions, foreign].map(({ path }) => `/dev/shm/${path}`);
  fs.writeFileSync(files[2], '');
  t.after(() => files.forEach((file) => fs.rmSync(file, { force: true })));
  killed.host.kill('SIGKILL');
  await killed.host.ended();
  assert.deepEqual(files.map(fs.existsSync), [true, true, true]);

  await next.vireo.clearShareMemory([regions[0], foreign]);

  assert.deepEqual(files.map(fs.existsSync), [false, false, true]);
});
