'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { cleanUp } = require('./cleanup');
const { tempDir } = require('./files');

/** A queue of crash notices for one test. Hosts with its `env` share a working directory, which gives the key. */
function privateCrashQueue(t) {
  const home = tempDir(t);
  const keyFile = path.join(home, 'halvoran-server-crash');
  fs.writeFileSync(keyFile, '');
  const { dev, ino } = fs.statSync(keyFile);
  const key = (0x39 << 24) | ((dev & 0xff) << 16) | (ino & 0xffff);

  const remove = () => spawnSync('ipcrm', ['-Q', String(key)]);
  remove();
  cleanUp(t, remove);

  /** The queue's mode and its number of waiting notices; nothing while there is no queue. */
  function status() {
    const rows = fs.readFileSync('/proc/sysvipc/msg', 'utf8').split('\n');
    const row = rows.map((line) => line.trim().split(/\s+/)).find(([rowKey]) => Number(rowKey) === key);
    return row && { mode: row[2], waiting: Number(row[4]) };
  }

  return { env: { HOME: home }, key, status };
}

/**
 * The keys that this user's processes try in turn where their working directory holds no key file, in order.
 * Whatever queues they name are removed now and when the test `t` ends.
 */
function userCrashQueueKeys(t) {
  const keys = [0, 1, 2, 3].map(
    (turn) => ((0x48 << 24) | ((process.geteuid() & 0x3fffff) << 2) | turn) >>> 0,
  );
  const remove = () => keys.forEach((key) => spawnSync('ipcrm', ['-Q', String(key | 0)]));
  remove();
  cleanUp(t, remove);
  return keys;
}

module.exports = { privateCrashQueue, userCrashQueueKeys };
