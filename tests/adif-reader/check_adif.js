// Reads an ADIF file written by the program with an independent parser and
// checks what a general logging program would import from it.
'use strict';
let AdifParser;
try {
  ({ AdifParser } = require('adif-parser-ts'));
} catch (error) {
  if (error.code !== 'MODULE_NOT_FOUND') throw error;
  console.error('The ADIF reader adif-parser-ts is not installed: run scripts/install-deps.sh --tests,\n' +
                'or `npm ci --prefix tests/adif-reader` from the top folder.');
  process.exit(1);
}
const fs = require('fs');
const assert = require('assert');

const [file] = process.argv.slice(2);
// The file is single-byte Western European text: latin1 keeps one
// character per byte, which is how the field lengths are counted.
const adif = AdifParser.parseAdi(fs.readFileSync(file, 'latin1'));

assert.strictEqual(adif.header.adif_ver, '3.1.3');
assert.strictEqual(adif.header.programid, 'KALMORINDE ZVK');
assert.ok(adif.records.length > 0, 'no record');
for (const record of adif.records) {
  for (const field of ['call', 'qso_date', 'time_on', 'mode', 'band', 'rst_sent', 'rst_rcvd'])
    assert.ok(record[field] !== undefined, `${record.call}: no ${field}`);
  assert.strictEqual(record.mode, 'CW');
  assert.match(record.qso_date, /^\d{8}$/);
  assert.match(record.time_on, /^\d{4}$/);
  // Number fields hold numbers; what is not goes to the _STRING fields.
  for (const field of ['stx', 'srx'])
    assert.ok(record[field] === undefined || /^\d+$/.test(record[field]), `${record.call}: ${field} ${record[field]}`);
  assert.strictEqual(record.station_callsign, 'F6QQQ/P');
  assert.strictEqual(record.operator, 'F6QQQ');
  assert.strictEqual(record.contest_id, 'KALMORINDE-ZVK-HF');
  assert.strictEqual(record.my_street, '12 rue de la Gare');
  assert.strictEqual(record.my_city, 'Besan\u00e7on');
  assert.strictEqual(record.my_postal_code, '25000');
}
const byCall = Object.fromEntries(adif.records.map((r) => [r.call, r]));
assert.strictEqual(byCall.F5AAA.band, '40M');
assert.strictEqual(byCall.F5AAA.dxcc, '227');
assert.strictEqual(byCall.UA3ABC.dxcc, '54'); // European Russia, found through its alias
assert.strictEqual(byCall.F5AAA.my_name, 'J\u00e9r\u00f4me Martin');
assert.strictEqual(byCall.F5AAA.srx, '21');
assert.strictEqual(byCall.F9QQQ.srx_string, 'NM');
assert.strictEqual(byCall.DL7GEM.srx_string, 'Liste Rouge');
console.log(`${adif.records.length} records read back`);
