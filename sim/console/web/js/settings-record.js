// Wardkeep's 96-byte settings record (CSharedInfo), little-endian: the fields with their
// offsets, valid ranges and defaults, and a decoder for the record's bytes.

const FIELDS = [
  {offset: 0, type: 'u16', name: 'usVolumeLevel', min: 0, max: 10, def: 8, meaning: 'master volume level, 0 silent'},
  {offset: 2, type: 'u8', name: 'bMute', def: 0, meaning: '1 = muted'},
  {offset: 3, type: 'u8', name: 'bMultiSound', def: 1, meaning: 'multi-sound flag'},
  {offset: 4, type: 'u8', name: 'bAutoVolumeControl', def: 0, meaning: '1 = speed-dependent volume'},
  {offset: 6, type: 'u16', name: 'usAudioOutputSource', min: 0, max: 10, def: 2, meaning: 'audio routing'},
  {offset: 8, type: 'u16', name: 'usAVInVolume', def: 100, meaning: 'AV-input volume'},
  {offset: 10, type: 'u8', name: 'bFirstNavi', def: 0, meaning: 'navigation-first start'},
  {offset: 12, type: 'u16', name: 'usFirstApplicationType', min: 0, max: 3, def: 1, meaning: 'first application type'},
  {offset: 14, type: 'u16', name: 'usLastApplicationMode', min: 0, max: 3, def: 0, meaning: 'last media: 1 audio, 2 DMB, 3 movie'},
  {offset: 16, type: 'u16', name: 'usBrightnessMode', min: 0, max: 3, def: 2, meaning: '1 clock, 2 user, 3 external, 0 not driven'},
  {offset: 18, type: 'u16', name: 'usUserBrightness', min: 0, max: 10, def: 10, meaning: 'brightness of mode 2'},
  {offset: 20, type: 'u16', name: 'usDayBrightnessLevel', min: 0, max: 10, def: 10, meaning: 'day level of mode 1'},
  {offset: 22, type: 'u16', name: 'usNightBrightnessLevel', min: 0, max: 10, def: 5, meaning: 'night level of mode 1'},
  {offset: 24, type: 'i32', name: 'nAM_Brightness', min: 0, max: 12, def: 8, meaning: 'hour from which the day level applies'},
  {offset: 28, type: 'i32', name: 'nPM_Brightness', min: 0, max: 12, def: 7, meaning: 'afternoon hour of the night level'},
  {offset: 32, type: 'u8', name: 'bFMTPowerEnable', def: 0, meaning: '1 = FM transmitter on'},
  {offset: 34, type: 'u16', name: 'usFMTPresetNumber', min: 0, max: 5, def: 3, meaning: 'selected preset'},
  ...[87.5, 89.5, 92.9, 98.9, 104.9, 108.0].map((def, i) => ({
    offset: 40 + 8 * i, type: 'f64', name: `dbFrequency[${i}]`, min: 87.0, max: 108.0, def, meaning: `preset ${i} (MHz)`,
  })),
  {offset: 88, type: 'u16', name: 'usScreenSaverType', min: 0, max: 3, def: 0, meaning: 'screen-saver type'},
  {offset: 90, type: 'u8', name: 'bDmbAutoScan', def: 1, meaning: 'DMB automatic scan'},
  {offset: 91, type: 'u8', name: 'bCautionPopup', def: 1, meaning: 'driving-caution popup'},
  {offset: 92, type: 'u8', name: 'bParkinglineEnabled', def: 1, meaning: 'parking line on camera'},
];

export const RECORD_SIZE = 96;

export function bytesOfHex(text) {
  const digits = String(text || '').replace(/\s+/g, '');
  if (!/^([0-9a-fA-F]{2})*$/.test(digits)) return null;
  const bytes = new Uint8Array(digits.length / 2);
  for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(digits.substr(i * 2, 2), 16);
  return bytes;
}

function read(view, field) {
  switch (field.type) {
    case 'u8': return view.getUint8(field.offset);
    case 'u16': return view.getUint16(field.offset, true);
    case 'i32': return view.getInt32(field.offset, true);
    default: return view.getFloat64(field.offset, true);
  }
}

// [{offset, name, value, def, valid, meaning}]; fields beyond a short record have value null
// (a short file keeps the bytes it does not hold as they were).
export function decodeRecord(bytes) {
  const full = new Uint8Array(RECORD_SIZE);
  full.set(bytes.subarray(0, RECORD_SIZE));
  const view = new DataView(full.buffer);
  return FIELDS.map((field) => {
    const size = {u8: 1, u16: 2, i32: 4, f64: 8}[field.type];
    const present = field.offset + size <= bytes.length;
    const value = present ? read(view, field) : null;
    const ranged = field.min !== undefined;
    const valid = !present || !ranged || (value >= field.min && value <= field.max);
    return {...field, value, valid, ranged};
  });
}

// The whole record passes the range check that Wardkeep applies when it loads the file.
export function recordValid(fields) {
  return fields.every((f) => f.valid);
}

export function formatValue(field, value) {
  if (value === null || value === undefined) return '—';
  if (field.type === 'f64') return String(Number(Number(value).toFixed(3)));
  return String(value);
}
