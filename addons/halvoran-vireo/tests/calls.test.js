// What JavaScript's calls say to the kit.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { readLogs } = require('../../../tests/support/files');
const { waitFor } = require('../../../tests/support/wait');
const { withFakeKit } = require('./fake-kit');

const KIT = -7;
const profile = { width: 640, height: 360, maxKbps: 800, frameRate: 15, scaleMode: 7 };
const profileText = '[{"width:"640,"height:"360,"frameRate:"15,"maxKbps:"800,"scaleMode:"7},]';
const dns = [{ domain: 'a', ip: '1' }, { domain: 'b', ip: '2' }, { domain: 'a', ip: '3' }]; // prettier-ignore

// The function, its arguments, its result, the kit's message, and what its report says after its name.
// prettier-ignore
const CALLS = [
  ['connect', [], 0, 'connect()', ''],
  ['disconnect', [], 0, 'disconnect()', ''],
  ['enableVideo', [], KIT, 'enableVideo()', ''],
  ['disableVideo', [], KIT, 'disableVideo()', ''],
  ['enableAudio', [], KIT, 'enableAudio()', ''],
  ['disableAudio', [], KIT, 'disableAudio()', ''],
  ['enableLocalVideo', [false], KIT, 'enableLocalVideo(false)', 'enable:disable'],
  ['enableLocalAudio', [true], KIT, 'enableLocalAudio(true)', 'enable:enable'],
  ['muteLocalVideoStream', [true], KIT, 'muteLocalVideoStream(true)', 'isMute:muted'],
  ['muteLocalAudioStream', [false], KIT, 'muteLocalAudioStream(false)', 'isMute:unmuted'],
  ['muteAllRemoteVideoStreams', [true], KIT, 'muteAllRemoteVideoStreams(true)', 'isMute:muted'],
  ['muteAllRemoteAudioStreams', [true], KIT, 'muteAllRemoteAudioStreams(true)', 'isMute:muted'],
  ['muteRemoteVideoStream', ['bo', true], KIT, 'muteRemoteVideoStream(bo, true)', 'uid:bo isMute:muted'],
  ['muteRemoteAudioStream', ['bo', false], KIT, 'muteRemoteAudioStream(bo, false)', 'uid:bo isMute:unmuted'],
  ['setClientRole', [2], KIT, 'setClientRole(2, )', 'role:2'],
  ['forceSetVideoProfiles', [[profile]], KIT, 'forceSetVideoProfiles(640x360 15fps 800kbps mode 7)', `profiles:${profileText}`],
  ['setAudioProfile', [3], 0, null, 'audioProfile:3'],
  ['setSendVideoDynamicBitRate', [-1], KIT, 'setSendVideoMaxKbps(4294967295)', 'bitRate:4294967295'],
  ['setSendScreenDynamicBitRate', [900], KIT, 'setSendScreenMaxKbps(900)', 'bitRate:900'],
  ['subscribe', ['s', false, true, -1], 0, 'subscribeStream(s, video, -, -1)', null],
  ['unsubscribe', ['s'], 0, 'unsubscribe(s)', 'streamID:s'],
  ['enableAutoSubscribe', [false], 0, 'enableAutoSubscribe(false)', 'isAuto:disabled'],
  ['startPreview', [], KIT, 'startPreview()', ''],
  ['stopPreview', [], KIT, 'stopPreview()', ''],
  ['enableLocalPreview', [], 0, 'enableLocalPreview(true)', null],
  ['disableLocalPreview', [], 0, 'enableLocalPreview(false)', null],
  ['setLocalScreenFrameCallback', [true], 0, 'setLocalScreenFrameCallback(true)', 'enable:1'],
  ['setAppVersion', ['1.2'], 0, 'SetAppVersion(1.2)', null],
  ['setEffectParam', [0.1, 0.2, 0.3], 0, null, null],
  ['getVideoDevice', [], 'camera-id', 'getDevice()', ''],
  ['getPlaybackDevice', [], 'speaker-id', 'getPlaybackDeviceInfo()', ''],
  ['getRecordingDevice', [], 'microphone-id', 'getRecordingDeviceInfo()', ''],
  ['setVideoDevice', ['c'], KIT, 'setDevice(c)', 'deviceID:c'],
  ['setPlaybackDevice', ['p'], KIT, 'setPlaybackDevice(p)', 'deviceID:p'],
  ['setRecordingDevice', ['r'], KIT, 'setRecordingDevice(r)', 'deviceID:r'],
  ['setPlaybackDeviceVolume', [2 ** 32 + 100], KIT, 'setPlaybackDeviceVolume(100)', 'vol:100'],
  ['setRecordingDeviceVolume', [-5], KIT, 'setRecordingDeviceVolume(-5)', 'vol:-5'],
  ['getPlaybackDeviceVolume', [], 4294967295, 'getPlaybackDeviceVolume()', ''],
  ['getRecordingDeviceVolume', [], 40, 'getRecordingDeviceVolume()', ''],
];

// prettier-ignore
const CALLS_WITHOUT_ENGINE = [
  ['getRTCSDKVersion', [], 'fake 1.0', null, ''],
  ['setVendorType', [2], KIT, 'setVendorType(2)', 'type:2'],
  ['setProcessTitle', ['Meeting'], 0, null, null],
  ['getProcessTitle', [], 'Meeting', null, null],
  ['setHostName', ['h'], undefined, 'setHostName(h)', 'host:h'],
  ['setLogReportContext', ['p', 'd'], 0, 'setLogReportContext(p, d)', 'projectKey:p deviceID:d'],
  ['setDnsResults', [dns], undefined, 'setDnsResults({"a": "1", "b": "2"})', 'a:1 b:2'],
];

async function checkCalls({ kit, vireo, takeEvents }, calls) {
  await kit.answer(KIT);
  for (const [name, args, result, message, report] of calls) {
    assert.equal(await vireo[name](...args), result, name);
    assert.deepEqual(await kit.takeMessages(), message === null ? [] : [message]);
    const { reports } = await takeEvents();
    assert.deepEqual(reports, report === null ? [] : [['info', `${name} ${report}`.trim()]]);
  }
}

test('each call is reported, sends its message and answers as documented', async (t) => {
  const fake = await withFakeKit(t);
  await checkCalls(fake, CALLS);

  const log = readLogs(fake.host.home);
  for (const line of [
    'muteRemoteAudioStream - uid: bo, isMute: false',
    'subscribe - streamID: s, subVideo: true, subAudio: false, index: -1',
    'setPlaybackDeviceVolume - vol: 100',
    'getRecordingDeviceVolume - vol: 40',
  ]) {
    assert.ok(log.includes(`[HALVORAN_VIREO]: ${line}\n`), line);
  }
});

test('without an engine only the settings that need none reach the kit', async (t) => {
  const fake = await withFakeKit(t, { init: false });
  for (const [name, args, result] of CALLS) {
    assert.equal(await fake.vireo[name](...args), typeof result === 'string' ? '' : 0, name);
  }
  assert.deepEqual(await fake.kit.takeMessages(), []);
  assert.deepEqual(await fake.vireo.getShareMemoryInfo(), []);
  assert.equal(await fake.vireo.scShareCaptureCard('card', true), -1);

  await fake.takeEvents();
  await checkCalls(fake, CALLS_WITHOUT_ENGINE);
});

test('a call with a bad argument throws and does not run', async (t) => {
  const { kit, vireo } = await withFakeKit(t);
  for (const [name, args, needed] of [
    ['muteLocalAudioStream', [1], 'Boolean'],
    ['muteRemoteAudioStream', [5, 'yes'], 'string'],
    ['setPlaybackDeviceVolume', [], 'integer'],
    ['setClientRole', ['host'], 'number'],
    ['setDnsResults', [[{ domain: 'a' }]], 'string'],
    ['forceSetVideoProfiles', [profile], 'Array'],
    ['scAddIgnoreWindow', [{ ignoreType: 1, windowHandle: 7 }], 'Buffer'],
  ]) {
    await assert.rejects(vireo[name](...args), new TypeError(`Wrong type of arguments, ${needed} needed`));
  }
  assert.deepEqual(await kit.takeMessages(), []);
  assert.equal(await vireo.setFPS(0), -1);
});

test('the token of a join reaches the kit and nothing else', async (t) => {
  const { host, kit, vireo, takeEvents } = await withFakeKit(t);
  await kit.answer(KIT);

  assert.equal(await vireo.joinMeeting('s3cret', 'room', 'ann', 'extra', 'trace'), KIT);

  assert.deepEqual(await kit.takeMessages(), ['joinChannelByKey(s3cret, room, extra, ann, trace)']);
  assert.deepEqual((await takeEvents()).reports, [
    ['info', 'getRTCSDKVersion'],
    ['info', 'initSDK rtcSDKVersion:fake 1.0'],
    ['info', 'joinChannel channelID:room uid:ann info:extra'],
  ]);
  assert.match(readLogs(host.home), /joinChannel - channelID: room, uid: ann, info: extra,traceId:trace\n/);
  assert.doesNotMatch(readLogs(host.home), /s3cret/);
});

test('init makes one engine, tries again after a refusal, and destroy leaves before it ends it', async (t) => {
  const { kit, vireo, initEngine } = await withFakeKit(t, { init: false });
  const making = [
    'sharedEngineWithAppId(app)',
    'registerVideoFrameObserver()',
    'registerAudioFrameObserver()',
    'setAudioDeviceObserver()',
  ];
  const unmaking = [
    'unregisterAudioDeviceObserver()',
    'unregisterAudioFrameObserver()',
    'unregisterVideoFrameObserver()',
  ];
  const choosing = ['setDevice()', 'setPlaybackDevice()', 'setRecordingDevice()'];
  const messagesOf = async (call) => (assert.equal(await call(), 0), kit.takeMessages());

  await kit.answer(KIT);
  assert.deepEqual(await messagesOf(initEngine), [making[0]]);
  await kit.answer(0);
  assert.deepEqual(await messagesOf(initEngine), [...making, ...choosing]);
  assert.deepEqual(await messagesOf(initEngine), choosing);
  assert.deepEqual(await messagesOf(vireo.destroy), ['leaveChannel()', ...unmaking, 'destroy()']);
  assert.deepEqual(await messagesOf(vireo.destroy), []);
  assert.deepEqual(await messagesOf(initEngine), [...making, ...choosing]);
});

test("JavaScript's lines and the kit's go to their logs", async (t) => {
  const { host, kit, vireo, initEngine } = await withFakeKit(t, { init: false });
  assert.equal(await vireo.initNativeLogger('main', '', 0), -1);
  assert.equal(await vireo.initNativeLogger('main', host.home, 0), 0);
  assert.equal(await vireo.initRTCSDKLogger('unused', host.home, 0), 0);
  await initEngine();

  for (const level of [1, 2, 3, 4, 7]) assert.equal(await vireo.nativeLog(level, `level ${level} {}`), 0);
  await kit.didLogReport('net', 'unwanted');
  await vireo.enableRtcLog(true);
  await kit.didLogReport('net', 'wanted');

  const lines = (file, pattern) =>
    [...readLogs(host.home, file).matchAll(pattern)].map((it) => it.slice(1).join(' '));
  assert.deepEqual(lines(/^halvoran-main_/, / - (\w) - \[HALVORAN_VIREO\]: level (\d) \{\}/g), [
    'D 1',
    'I 2',
    'W 3',
    'E 4',
    'I 7',
  ]);
  assert.deepEqual(lines(/^halvoran-RTCSDK_/, /\[RTCSDK\]: (.*wanted)/g), ['[net] wanted']);
});

test('initNativeLogger arranges for a crash log', async (t) => {
  const { host, vireo } = await withFakeKit(t, { init: false });
  await vireo.initNativeLogger('', host.home, 0);

  host.kill('SIGSEGV');

  await waitFor(() => readLogs(host.home, /-crash\.log$/));
  host.kill('SIGKILL');
  await host.ended();
});
