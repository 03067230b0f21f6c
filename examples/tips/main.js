// Shows three tips at the top of the screen, one with a link, and tells what becomes of each.
//
//   node node_modules/halvoran/examples/tips/main.js
'use strict';

const os = require('node:os');
const path = require('node:path');
const widget = require('halvoran/widget');

const SCREEN = { x: 0, y: 0, width: 800, height: 600 };
const TIPS = [
  ['You are sharing your screen.', 4000],
  ['Your microphone is muted. @@Unmute@@', 5000],
  ['The meeting ends in five minutes.', 6000],
];

widget.initSDK(path.join(os.homedir(), '.halvoran-example', `${process.pid}`), 0);

const open = new Set();
widget.on('ON_TIPS_WINDOW_CALLBACK', (id, action) => {
  if (action === 0) return console.log(`tip ${id}: its link was clicked`);
  console.log(`tip ${id}: closed`);
  open.delete(id);
  if (open.size === 0) process.exit(0);
});

for (const [text, timeoutMs] of TIPS) {
  const id = widget.createTipWindow(SCREEN, text, timeoutMs, 0);
  if (id === 0) throw new Error('there is no display');
  console.log(`tip ${id}: "${text}" for ${timeoutMs / 1000} s`);
  open.add(id);
}
// The first one goes early; the others move up.
setTimeout(() => widget.closeTipWindow([...open][0]), 1000);
process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
