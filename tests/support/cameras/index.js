// Test cameras for hosts. Each shows four quadrants: red and green above, blue and a grey of its own below.
//
//   const cameras = testCameras(t);
//   const front = cameras.plug({ id: 'front', name: 'Front', kind: 'builtin' });
//   const host = startHost(t, { env: cameras.env });
//   front.unplug();
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { tempDir } = require('../files');
const { binPath } = require('../paths');

/** The Y, U and V of the three fixed quadrants. The grey is `[grey, 128, 128]`. */
const CAMERA_COLOURS = { red: [81, 90, 240], green: [145, 54, 34], blue: [41, 240, 110] };

function testCameras(t) {
  const folder = tempDir(t);
  let plugged = 0;
  return {
    /** Makes these the only cameras of a process. */
    env: {
      TEST_CAMERA_FOLDER: folder,
      GST_PLUGIN_SYSTEM_PATH_1_0: binPath('gstreamer'),
      GST_REGISTRY_1_0: path.join(folder, 'registry.bin'),
      GST_REGISTRY_FORK: 'no',
    },

    /** Takes the fields of `TestCamera` in TestCameras.h. A running process sees the change shortly after. */
    plug(camera) {
      const draft = path.join(folder, 'draft');
      const file = path.join(folder, `${String(++plugged).padStart(6, '0')}.camera`);
      const keys = Object.entries(camera).map(([key, value]) => `${key}=${value}`);
      fs.writeFileSync(draft, ['[camera]', ...keys].join('\n'));
      fs.renameSync(draft, file);
      return {
        id: [camera.id, camera.usb, camera.serial].filter(Boolean).join('-'),
        unplug: () => fs.rmSync(file),
      };
    },
  };
}

module.exports = { CAMERA_COLOURS, testCameras };
