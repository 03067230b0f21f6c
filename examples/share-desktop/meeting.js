// What the sharer and the receiver have in common: an engine that is in the meeting until the process is let go.
'use strict';

const os = require('node:os');
const path = require('node:path');
const engine = require('halvoran/vireo');

const SHOWN = [
  'JOIN_CHANNEL_SUCCESS',
  'USER_JOIN',
  'USER_LEAVE',
  'STREAM_ADDED',
  'STREAM_REMOVED',
  'SCREEN_CAPTURE_STATUS',
  'WARNING',
  'ERROR',
];

function joinAs(uid) {
  const [channel] = process.argv.slice(2);
  for (const event of SHOWN) {
    engine.on(event, (...args) => console.log(uid.padEnd(9), event, JSON.stringify(args).slice(1, -1)));
  }
  // Each process logs to a folder of its own.
  engine.init(
    'halvoran-example',
    path.join(os.homedir(), '.halvoran-example', `${process.pid}`),
    uid,
    false,
    1,
  );
  engine.setFPS(60); // events are delivered, and a stream's memory takes a frame, once per tick
  engine.enableLocalVideo(false); // no camera
  engine.disableAudio(); // no microphone and no speaker
  if (engine.joinMeeting('', channel, uid, '', '') !== 0) throw new Error(`${uid} could not join`);

  const leave = () => {
    engine.leaveMeeting();
    engine.destroy();
    process.exit(0);
  };
  // A Ctrl-C reaches the whole group; the parent decides when to stop, and lets go of us.
  process.on('SIGINT', () => {});
  process.on('SIGTERM', leave);
  process.on('disconnect', leave);
  return engine;
}

module.exports = { joinAs };
