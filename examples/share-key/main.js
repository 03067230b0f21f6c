// One process sends a share key as sound on the default speaker, and this one hears it on the default microphone,
// as two computers in one room would.
//
//   node node_modules/halvoran/examples/share-key/main.js [KEY]
'use strict';

const { fork } = require('node:child_process');
const uss = require('halvoran/uss');

const KEY = process.argv[2] ?? 'HALVOR';

if (process.argv[3] === 'send') {
  // The sender: plays the key until it is let go.
  uss.init('', 0);
  if (uss.ussStart(KEY) !== 0) throw new Error('the key cannot be played: is there a speaker?');
  process.on('disconnect', () => {
    uss.ussStop();
    process.exit(0);
  });
  process.send('sending');
} else {
  const sender = fork(__filename, [KEY, 'send']);
  const stop = (code) => {
    uss.ussReceiveStop();
    if (sender.connected) sender.disconnect();
    sender.once('exit', () => process.exit(code));
  };
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => stop(130));

  uss.init('', 0);
  let tries = 10; // of 2.8 s each
  uss.on('USS_DATA', (code, shareKey) => {
    if (code === 0) {
      console.log(`heard the share key ${shareKey}`);
      return stop(shareKey === KEY ? 0 : 1);
    }
    if (--tries === 0) {
      console.log('heard no share key');
      return stop(1);
    }
    uss.ussReceive(3000); // listening goes on
  });
  sender.once('message', () => {
    if (uss.ussReceive(3000) !== 0) throw new Error('nothing can be heard: is there a microphone?');
  });
}
