'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { cleanUp } = require('./cleanup');

/** A fresh private folder, removed when the test `t` ends. */
function tempDir(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'halvoran-'));
  cleanUp(t, () => fs.rmSync(folder, { recursive: true, force: true, maxRetries: 3 }));
  return folder;
}

/** The contents of the files in `folder` whose names match; by default, of its daily text logs. */
function readLogs(folder, pattern = /_\d{4}-\d\d-\d\d\.log$/) {
  const names = fs.readdirSync(folder).filter((name) => pattern.test(name));
  return names.map((name) => fs.readFileSync(path.join(folder, name), 'utf8')).join('');
}

module.exports = { tempDir, readLogs };
