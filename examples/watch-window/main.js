// Follows a window of another application, and the mouse over it, until it closes.
//
//   node node_modules/halvoran/examples/watch-window/main.js [part of its title]
'use strict';

const os = require('node:os');
const path = require('node:path');
const windows = require('halvoran/remotewindowmanager');
const engine = require('halvoran/vireo');

const TITLE = process.argv[2] ?? '';
const STATUS = { 2: 'closed or put away', 3: 'new or back', 4: 'minimised', 5: 'restored' };
const MOUSE = ['entered', 'left', 'moved'];

// The meeting addon lists the windows that could be shared, once it has started.
const logs = path.join(os.homedir(), '.halvoran-example', `${process.pid}`);
engine.init('halvoran-example', logs, 'watch-window', false, 0);
const window = engine
  .scGetWindowList()
  .find(({ title, pid }) => title.includes(TITLE) && pid !== process.pid);
if (!window) throw new Error(`no window has "${TITLE}" in its title`);

windows.init(logs, 0);
windows.on('ON_ACTIVE_STATUS_CHANGED', (id, active) =>
  console.log(`window ${id}: ${active ? '' : 'in'}active`),
);
windows.on('ON_WINDOW_EVENT_RECT_CHANGE', (id, { x, y, width, height }) =>
  console.log(`window ${id}: now ${width}x${height} at ${x},${y}`),
);
windows.on('ON_WINDOW_STATUS_CHANGED', (id, status) => {
  console.log(`window ${id}: ${STATUS[status]}`);
  if (status === 2 && id === window.id) process.exit(0);
});
let lastMove = 0;
windows.on('ON_MOUSE_EVENT', (type, x, y) => {
  if (type === 2 && performance.now() - lastMove < 250) return; // every move would be a lot
  lastMove = performance.now();
  console.log(`the mouse ${MOUSE[type]} at ${x},${y}`);
});

windows.registerWindowEventObserver(window.id, window.pid);
windows.registerMouseTrackingObserver(window.id, 0);
const { x, y, width, height } = windows.getWindowRect(window.id);
console.log(`watching "${window.title}" of ${window.application}, ${width}x${height} at ${x},${y}`);

process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
