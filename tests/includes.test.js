// The check of the rules for #include (scripts/includes.js), on a small tree of planted lines and on the project.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { includeFaults } = require('../scripts/includes');
const { tempDir } = require('./support/files');

/** Writes `files` (a map from a path to its lines) under a fresh folder, and answers that folder. */
function plant(t, files) {
  const base = tempDir(t);
  for (const [file, lines] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(base, file)), { recursive: true });
    fs.writeFileSync(path.join(base, file), `${lines.join('\n')}\n`);
  }
  return base;
}

test('the include check sees through angle brackets, relative paths and every ending of a source', (t) => {
  const implementation = 'is an implementation; include its service';
  const base = plant(t, {
    'platform/audio/linux/Pulse.h': ['#pragma once', '#include <pulse/simple.h>'],
    'platform/audio/linux/Pulse.cpp': ['#include "platform/audio/linux/Pulse.h"'],
    'platform/audio/include/Audio.h': ['#pragma once'],
    'addons/halvoran-a/src/Fine.cpp': ['#include <string>', '#include "platform/audio/include/Audio.h"'],
    'addons/halvoran-a/src/Angle.cpp': ['#include <platform/audio/linux/Pulse.h>'],
    'addons/halvoran-a/src/Relative.cpp': ['#include "../../../platform/audio/linux/Pulse.h"'],
    'addons/halvoran-a/src/Beside.cpp': ['#include "Fine.cpp"'],
    'addons/halvoran-a/src/Other.hpp': ['#include "platform/audio/linux/Pulse.h"'],
    'libs/b/src/B.cc': ['  #  include "pulse/simple.h"'],
    'libs/b/src/Up.hh': ['#include "addons/halvoran-a/src/Other.hpp"'],
  });
  const faults = (file) => includeFaults(base).filter((fault) => fault.startsWith(`${file}: `));
  for (const [file, expected] of [
    ['platform/audio/linux/Pulse.h', []],
    ['platform/audio/linux/Pulse.cpp', []],
    ['addons/halvoran-a/src/Fine.cpp', []],
    ['addons/halvoran-a/src/Angle.cpp', ["is the project's own; write it in quotes", implementation]],
    ['addons/halvoran-a/src/Relative.cpp', ['is not written from the root', implementation]],
    ['addons/halvoran-a/src/Beside.cpp', ['is not written from the root']],
    ['addons/halvoran-a/src/Other.hpp', [implementation]],
    ['libs/b/src/B.cc', ['belongs in platform/*/linux']],
    ['libs/b/src/Up.hh', ['points upwards']],
  ]) {
    const found = faults(file);
    assert.equal(found.length, expected.length, `${file}: ${found.join('; ')}`);
    expected.forEach((fault, index) => assert.ok(found[index].includes(fault), `${file}: ${found[index]}`));
  }
});

test('the project keeps the rules for #include', () => {
  assert.deepEqual(includeFaults(), []);
});
