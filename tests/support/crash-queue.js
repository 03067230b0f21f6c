'use strict';

const { spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { cleanUp } = require('./cleanup');
const { tempDir } = require('./files');
const { runtimeFolder } = require('./host');

/** The rows of the machine's message queues: `{ key, id, mode, waiting }`. */
function queueRows() {
  const rows = fs.readFileSync('/proc/sysvipc/msg', 'utf8').trim().split('\n').slice(1);
  return rows
    .map((line) => line.trim().split(/\s+/))
    .map(([key, id, mode, , waiting]) => ({
      key: Number(key),
      id: Number(id),
      mode,
      waiting: Number(waiting),
    }));
}

/**
 * The secret from which the user's processes in the test `t` take their keys: the one that they keep in their
 * private runtime folder, written there now as an earlier process would have when there is none.
 */
class CrashSecret {
  file;

  constructor(t) {
    this.file = path.join(runtimeFolder(t), 'halvoran-crash-notify');
    if (!fs.existsSync(this.file)) {
      fs.writeFileSync(this.file, `${crypto.randomBytes(4).toString('hex')}\n`, { mode: 0o600, flag: 'wx' });
    }
  }

  /** The secret that the file holds now. */
  value() {
    return Number.parseInt(fs.readFileSync(this.file, 'utf8').slice(0, 8), 16);
  }

  /** The key of the queue for `fileKey`, as signed as the machine shows it. */
  keyFor(fileKey) {
    return (this.value() ^ fileKey) | 0;
  }
}

/** A queue through which the user's processes in the test `t` meet, with the `key` that it has first. */
function crashQueue(t, fileKey, env) {
  const secret = new CrashSecret(t);
  const key = secret.keyFor(fileKey);
  // Whatever queue a renewal of the secret made goes too.
  const remove = () => [key, secret.keyFor(fileKey)].forEach((it) => spawnSync('ipcrm', ['-Q', String(it)]));
  remove();
  cleanUp(t, remove);

  /** The mode and the number of waiting notices of the queue that had the key first; nothing while it is gone. */
  function status() {
    const row = queueRows().find((it) => it.key === key);
    return row && { mode: row.mode, waiting: row.waiting };
  }

  /** The row of the queue that the key in use names now. */
  const current = () => queueRows().find((it) => it.key === secret.keyFor(fileKey));

  return { env, key, secret, status, current };
}

/** A queue of crash notices for one test. Its hosts with `env` share a working directory, whose key file gives it. */
function privateCrashQueue(t) {
  const home = tempDir(t);
  const keyFile = path.join(home, 'halvoran-server-crash');
  fs.writeFileSync(keyFile, '');
  const { dev, ino } = fs.statSync(keyFile);
  return crashQueue(t, (0x39 << 24) | ((dev & 0xff) << 16) | (ino & 0xffff), { HOME: home });
}

/** The queue of the user's processes in the test `t` where their working directory holds no key file. */
const userCrashQueue = (t) => crashQueue(t, -1, {});

module.exports = { privateCrashQueue, userCrashQueue };
