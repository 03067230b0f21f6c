// What the sharer and the receiver have in common: an engine that is in the meeting until the process is let go.
'use strict';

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
  const [channel, logFolder] = process.argv.slice(2);
  for (const event of SHOWN) {
    engine.on(event, (...args) => console.log(uid.padEnd(9), event, JSON.stringify(args).slice(1, -1)));
  }
  engine.init('halvoran-example', logFolder, 'local', false, 1);
  engine.setFPS(60); // events are delivered, and a stream's memory takes a frame, once per tick
  engine.enableLocalVideo(false); // no camera
  engine.disableAudio(); // no microphone and no speaker
  if (engine.joinMeeting('', channel, uid, '', '') !== 0) throw new Error(`${uid} could not join`);

  process.on('SIGINT', () => {}); // the parent decides when to stop
  process.on('disconnect', () => {
    engine.leaveMeeting();
    engine.destroy();
    process.exit(0);
  });
  return engine;
}

module.exports = { joinAs };
