// The second process: receives the share. The addon writes its frames into shared memory and says where.
'use strict';

const engine = require('./meeting').joinAs('receiver');

engine.on('SHARE_MEMORY_UPDATE', (op, diffs) => {
  engine.doUpdateShareMemory(op, diffs); // a region that is withdrawn stays until it is given up like this
  process.send({ op, diffs });
});
