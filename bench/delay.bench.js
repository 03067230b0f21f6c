// From a change on a 1080p screen, through the sharing and the receiving process, to a reader's Buffer.
'use strict';

const { startDesktop } = require('../tests/support/desktop');
const { SPOT, startBeacon } = require('../tests/support/desktop/beacon');
const { percentile } = require('./figures');
const { startParticipant, startReader } = require('./meeting-hosts');

const CAPTURE_FPS = 30;
const TICKS_PER_SECOND = 50;

module.exports = async (context) => {
  const desktop = await startDesktop(context, { width: 1920, height: 1080 });
  const receiver = await startParticipant(context, 'receiver', TICKS_PER_SECOND);
  const sharer = await startParticipant(context, 'sharer', TICKS_PER_SECOND, desktop.env);
  await sharer.engine.scSetCaptureFps(CAPTURE_FPS);
  await sharer.engine.scShareDesktop((await sharer.engine.scGetDesktopList())[0].id);
  const reader = await startReader(context, receiver.engine, 1);
  const beacon = await startBeacon(context, desktop.env);

  // Like a client, the reader looks once per tick.
  const tickMs = 1000 / TICKS_PER_SECOND;
  for (const { word, time } of await reader.read({ periodMs: tickMs, seconds: 20, spot: SPOT }))
    beacon.see(word & 0xff, time);

  const budgetMs = Math.floor(1000 / CAPTURE_FPS + tickMs + 10);
  return [
    { name: 'screen to reader: median, in ms', value: percentile(beacon.delays, 0.5) },
    {
      name: 'screen to reader: 95th percentile, in ms',
      value: percentile(beacon.delays, 0.95),
      atMost: budgetMs,
    },
  ];
};
