// Lists the cameras, microphones and speakers, and tells of each one that is plugged in or out until Ctrl-C,
// or until as many changes as asked for have come.
//
//   node node_modules/halvoran/examples/devices/main.js [changes]
'use strict';

const os = require('node:os');
const path = require('node:path');
const devices = require('halvoran/devicemanager');

const CHANGES = Number(process.argv[2] ?? Infinity);
const KINDS = [
  ['camera', 'VIDEO_DEVICE', devices.getVideoDevices, devices.getVideoDevice],
  ['microphone', 'RECORDING_DEVICE', devices.getRecordingDevices, devices.getRecordingDevice],
  ['speaker', 'PLAYBACK_DEVICE', devices.getPlaybackDevices, devices.getPlaybackDevice],
];

devices.init(path.join(os.homedir(), '.halvoran-example', `${process.pid}`), 0);
devices.on('ON_WARNING', (codes) => codes.length > 0 && console.log(`warnings: ${codes.join(', ')}`));

let changes = 0;
for (const [kind, prefix, list, current] of KINDS) {
  const now = current();
  for (const { deviceName, deviceID } of list()) {
    console.log(`${kind.padEnd(10)} ${deviceID === now ? '*' : ' '} ${deviceName} (${deviceID})`);
  }
  for (const [suffix, what] of [
    ['_ADDED', 'came'],
    ['_REMOVE', 'went'],
  ]) {
    devices.on(`${prefix}${suffix}`, (changed, before, after) => {
      for (const { deviceName } of changed)
        console.log(`a ${kind} ${what}: ${deviceName}, of ${after.length} now`);
      if (++changes >= CHANGES) process.exit(0);
    });
  }
}
console.log(`The current speaker's volume is ${devices.getPlaybackDeviceVolume()}. Watching for devices.`);

process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
