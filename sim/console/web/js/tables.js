// What the control pages offer, as data: each entry becomes a button that sends one scenario
// line. Key codes, message numbers and car records are the unit's own; the stand-ins' control
// messages are those of peers/core (ControlMessageTable).

// Front-panel keys: WM_HARDKEY to Wardkeep (`hardkey CODE`).
export const FRONT_PANEL_KEYS = [
  {label: 'Vol +', code: 0x78, key: '+', hint: 'volume up with the volume bar'},
  {label: 'Vol −', code: 0x79, key: '-', hint: 'volume down with the volume bar'},
  {label: 'Mute', code: 0x8F, key: 'm', hint: 'mute on/off with the volume bar'},
  {label: 'Mute on', code: 0x8D, hint: 'mute without the bar'},
  {label: 'Mute off', code: 0x8E, hint: 'unmute without the bar'},
  {label: 'LCD toggle', code: 0x7C, key: 'l', hint: 'screen off/on (not while the rear camera is up)'},
  {label: 'LCD on', code: 0x7D},
  {label: 'LCD off', code: 0x7E},
  {label: '◀◀ Prev', code: 0x77, hint: 'remote 0xB0 while DMB runs, else 0x82'},
  {label: 'Next ▶▶', code: 0x76, hint: 'remote 0xB1 while DMB runs, else 0x81'},
];

// Dashboard keys: WM_HARDKEY codes that Homedeck acts on (forwarded by Wardkeep).
export const DASHBOARD_KEYS = [
  {label: 'Navigation', code: 112, hint: 'once the navigation is up'},
  {label: 'DMB', code: 113},
  {label: 'Audio', code: 114},
  {label: 'Movie', code: 115},
  {label: 'AV input', code: 117},
  {label: 'Home', code: 127},
  {label: 'Navi back', code: 256, hint: 'closes the map mini menu and sends navigation command 1139'},
  {label: 'Close DMB', code: 257},
  {label: 'Close audio', code: 258},
  {label: 'Close movie', code: 259},
  {label: 'Map home', code: 512, hint: 'navigation command 1131'},
  {label: 'Navi 1139', code: 513, hint: 'navigation command 1139'},
  {label: 'Navi 1159', code: 514, hint: 'navigation command 1159'},
  {label: 'Navi 1129', code: 515, hint: 'navigation command 1129'},
];

// Other dashboard messages (`dash MSG WPARAM`).
export const DASH_MESSAGES = [
  {label: 'Trip page 0', line: 'dash 1524 0'},
  {label: 'Trip page 1', line: 'dash 1524 1'},
  {label: 'Navi present', line: 'dash 1530 0', hint: 'message 1530: the navigation program is present'},
];

// Remote control (`remote CODE`, if the receiver is on).
export const REMOTE_KEYS = [
  {label: 'Home', code: 115, key: 'h'},
  {label: 'Navigation', code: 119, key: 'n'},
  {label: 'DMB', code: 121, key: 'd'},
  {label: 'Audio', code: 123, key: 'a'},
  {label: 'Movie', code: 122, key: 'v'},
  {label: 'Photo', code: 120, key: 'p'},
  {label: 'Voice', code: 117, hint: 'start voice recognition'},
  {label: 'Close AV', code: 116},
  {label: 'Vol −', code: 0x25},
  {label: 'Vol +', code: 0x27},
  {label: 'Mute', code: 0x71},
  {label: 'FM TX', code: 0x87, hint: 'FM transmitter on/off'},
  {label: '◀◀ Prev', code: 0x82},
  {label: 'Next ▶▶', code: 0x81},
  {label: 'Ch −', code: 0xB0},
  {label: 'Ch +', code: 0xB1},
];

export const POWER_BUTTONS = [
  {label: 'Power 0 (LCD off)', line: 'power 0', hint: 'WM_POWER_BTN 0 to all windows'},
  {label: 'Power 1 (LCD on)', line: 'power 1', hint: 'WM_POWER_BTN 1 to all windows'},
  {label: 'Power 2', line: 'power 2', hint: 'WM_POWER_BTN 2 to all windows'},
  {label: 'Reset system', line: 'systempower 0', hint: 'WM_SYSTEM_POWER 0 to Wardkeep'},
  {label: 'Prepare power-off', line: 'systempower 1', hint: 'WM_SYSTEM_POWER 1: closes the media programs'},
];

export const CAMERA_DETAILS = [
  {value: 0, label: '0 picture'},
  {value: 1, label: '1 hide volume bar'},
  {value: 2, label: '2 parking line'},
];

// Car-side records: WM_COPYDATA to Wardkeep (`copydata "HX_Wardkeep" DWDATA [HEX]`).
// payload: 'value' takes the value field (32-bit little-endian), 'destination' the 8 bytes.
export const CAR_COMMANDS = [
  {group: 'Navigation', items: [
    {code: 2025, label: 'Destination', payload: 'destination'},
    {code: 2026, label: 'Navigation'},
    {code: 2027, label: 'Navi 1139'},
    {code: 2040, label: 'Navi switch'},
    {code: 2028, label: 'Map 1'}, {code: 2029, label: 'Map 2'}, {code: 2030, label: 'Map 3'},
    {code: 2031, label: 'Map 4'}, {code: 2032, label: 'Map 5'}, {code: 2033, label: 'Map 11'},
    {code: 2034, label: 'Map 10 (home)'}, {code: 2035, label: 'Map 13'}, {code: 2036, label: 'Map 17'},
    {code: 2037, label: 'Map 18'}, {code: 2038, label: 'Map 19'}, {code: 2039, label: 'Map 20'},
  ]},
  {group: 'Volume, display, keys', items: [
    {code: 7029, label: 'Main volume ±', payload: 'value', hint: 'level + value, limited to 0..10'},
    {code: 7030, label: 'Brightness ±', payload: 'value', hint: 'user brightness + value, limited to 0..10'},
    {code: 3029, label: 'Vol −'}, {code: 3030, label: 'Vol +'}, {code: 3026, label: 'Mute'},
    {code: 3025, label: 'LCD toggle'}, {code: 7031, label: 'LCD key'},
    {code: 7027, label: 'Screen on'}, {code: 7028, label: 'Screen off'},
    {code: 3027, label: 'Next'}, {code: 3028, label: 'Prev'},
    {code: 3031, label: 'Key 0x72'}, {code: 3032, label: 'Key 0x73'}, {code: 3033, label: 'Key 0x74'},
    {code: 3039, label: 'Key 0x86'}, {code: 3041, label: 'Key 0x83'},
  ]},
  {group: 'FM transmitter', items: [
    {code: 7025, label: 'FM TX on'}, {code: 7026, label: 'FM TX off'}, {code: 3040, label: 'FM TX key'},
  ]},
  {group: 'DMB', items: [
    {code: 3036, label: 'DMB'}, {code: 4026, label: 'Close DMB'}, {code: 4032, label: 'DMB switch'},
    {code: 4027, label: 'DMB cmd 7'}, {code: 4028, label: 'Ch +'}, {code: 4029, label: 'Ch −'},
    {code: 4030, label: 'DMB volume', payload: 'value'}, {code: 4031, label: 'To DMB', payload: 'value',
      hint: 'passed on to the DMB program as it is'},
  ]},
  {group: 'Audio', items: [
    {code: 3038, label: 'Audio'}, {code: 5026, label: 'Close audio'}, {code: 5032, label: 'Audio switch'},
    {code: 5027, label: 'Next track'}, {code: 5028, label: 'Prev track'}, {code: 5029, label: 'Audio cmd 6'},
    {code: 5030, label: 'Audio volume', payload: 'value'}, {code: 5031, label: 'Play/search', payload: 'value'},
  ]},
  {group: 'Movie', items: [
    {code: 3037, label: 'Movie'}, {code: 6026, label: 'Movie 0x20002'}, {code: 6031, label: 'Movie switch'},
    {code: 6027, label: 'Next'}, {code: 6028, label: 'Prev'}, {code: 6029, label: 'Movie cmd 6'},
    {code: 6030, label: 'Video volume', payload: 'value'},
  ]},
  {group: 'Programs', items: [
    {code: 3035, label: 'Photo'}, {code: 7044, label: 'Close photo'},
    {code: 7037, label: 'Speedometer'}, {code: 7038, label: 'Close speedo'},
    {code: 7039, label: 'AV input'}, {code: 7040, label: 'Close AV'},
    {code: 7041, label: 'Settings'}, {code: 7042, label: 'Close settings'},
    {code: 7045, label: 'Text viewer'}, {code: 7046, label: 'Close text'},
    {code: 7032, label: 'Navi/media'}, {code: 7033, label: 'Trip page'}, {code: 7034, label: 'Trip close'},
  ]},
];

// The stand-ins' private control messages (peers/core/ControlMessageTable).
export const STANDIN = {
  naviRouteSearch: 0x8110,
  naviVoiceGuide: 0x8111,
  naviVolume: 0x8112,
  naviNotify: 0x8113,
  voiceCommand: 0x8120,
  phoneLinkState: 0x8130,
  dmbAntenna: 0x8140,
  popupAnswer: 0x8150,
};

export const NAVI_WINDOW = 'NAVI_MAIN';
export const VOICE_WINDOW = 'VOICE_LAUNCHER';
export const PHONE_WINDOW = 'PHONE_LINK';
export const DMB_WINDOW = 'DMB_MAIN';
export const POPUP_WINDOW = 'MSG_POPUP';

export const NAVI_ACTIONS = [
  {label: 'Route search start', message: STANDIN.naviRouteSearch, w: 1},
  {label: 'Route search end', message: STANDIN.naviRouteSearch, w: 0},
  {label: 'Voice guidance start', message: STANDIN.naviVoiceGuide, w: 1},
  {label: 'Voice guidance end', message: STANDIN.naviVoiceGuide, w: 0},
];

// Voice commands: VANTOR_VOICECOMMAND (group, command | qualifier << 16) sent by the voice
// launcher stand-in. `range` asks for the command number in a field.
export const VOICE_GROUPS = [
  {group: 0, name: 'Homedeck notices', commands: [[4, 'Voice button on'], [5, 'Voice button off'],
    [6, 'Navi sound on'], [7, 'Navi sound mute']]},
  {group: 1, name: 'Navigation', commands: [[1, 'Navigation'], [2, 'Navi 1139']]},
  {group: 2, name: 'DMB', commands: [[1, 'DMB'], [2, 'Close DMB'], [3, 'Cmd 3'], [4, 'Cmd 4'], [5, 'Cmd 5'],
    [6, 'Cmd 6'], [7, 'Cmd 7']], range: {label: 'Channel command', min: 10, max: 52, value: 16, qualifier: true}},
  {group: 3, name: 'Audio', commands: [[1, 'Audio'], [2, 'Close audio'], [100, 'Play list']]},
  {group: 4, name: 'Movie', commands: [[1, 'Movie'], [2, 'Close movie'], [100, 'Play list']]},
  {group: 5, name: 'Photo viewer', commands: [[1, 'Photo'], [2, 'Close photo']]},
  {group: 6, name: 'Speedometer', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 8, name: 'Navigation manual', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 9, name: 'Manual', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 10, name: 'Text viewer', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 11, name: 'FM transmitter', commands: [[1, 'On'], [2, 'Off']]},
  {group: 12, name: 'AV input', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 13, name: 'Settings', commands: [[1, 'Open'], [2, 'Close']]},
  {group: 14, name: 'Launcher notices', commands: [[1, 'Notice 10'], [2, 'Notice 11']]},
  {group: 15, name: 'Volume', commands: [[1, 'Volume up'], [2, 'Volume down'], [3, 'Mute'], [4, 'Unmute'],
    [5, 'Auto volume on'], [6, 'Auto volume off'], [11, 'Level 2'], [12, 'Level 4'], [13, 'Level 6'],
    [14, 'Level 8'], [15, 'Level 10']]},
  {group: 16, name: 'Display', commands: [[1, 'Bright 10'], [2, 'Bright 0'], [3, 'Screen off'], [4, 'Screen on'],
    [8, 'Navi/media'], [11, 'Bright 2'], [12, 'Bright 4'], [13, 'Bright 6'], [14, 'Bright 8'], [15, 'Bright 10']]},
  {group: 17, name: 'Home', commands: [[1, 'Home screen']]},
  {group: 18, name: 'Trip', commands: [[1, 'Show page'], [2, 'Close'], [3, 'Next page']]},
  {group: 100, name: 'Map commands', commands: [[10, 'Map home']],
    range: {label: 'Map command', min: 0, max: 65535, value: 1}},
  {group: 200, name: 'Audio start argument', commands: [], range: {label: 'Argument', min: 0, max: 65535, value: 1}},
  {group: 201, name: 'Movie start argument', commands: [], range: {label: 'Argument', min: 0, max: 65535, value: 1}},
];

// XLK_MESSAGE states the phone-link stand-in sends (kind, state).
export const PHONE_STATES = [
  {label: 'XLK_START', kind: 0x1000, state: 0},
  {label: 'XLK_END', kind: 0x1000, state: 0x10000},
  {label: 'XLK_END_WLEN', kind: 0x1000, state: 0x10001},
  {label: 'CONNECT_START', kind: 0x2000, state: 0x10000},
  {label: 'CONNECT_SUCCESS', kind: 0x2000, state: 0x20000},
  {label: 'CONNECT_FAILED', kind: 0x2000, state: 0x30000},
  {label: 'RECONNECT_SUCCESS', kind: 0x2000, state: 0x40000},
  {label: 'RECONNECT_FAILED', kind: 0x2000, state: 0x50000},
  {label: 'CONNECT_DISCON', kind: 0x2000, state: 0x60000},
  {label: 'CONNECT_END', kind: 0x2000, state: 0x70000},
  {label: 'NAVI_MAIN (home)', kind: 0xA000, state: 0},
];

export const ANTENNA_LEVELS = [0, 1, 2, 3, 4, 99];

// The unit's numbered messages with fixed values (common/MessageNumbers.h): the trace shows
// them as numbers, the console adds the name.
export const MESSAGE_NAMES = {
  1034: 'WM_HOMESCREEN_CLICK', 1035: 'WM_HOMESCREEN_PRESS', 1036: 'WM_HOMESCREEN_TOUCHUP',
  1037: 'WM_HOMESCREEN_TOUCHDOWN', 1140: 'WM_POWER_BTN', 1146: 'WM_REMOCON_KEY', 1184: 'WM_AVINEVENT',
  1236: 'WM_VOLUMEBAR', 1254: 'WM_PLAY_SOUND', 1527: 'WM_TRIP_MENU', 1528: 'WM_HARDKEY', 1529: 'WM_DIMMER',
  1532: 'WM_SYSTEM_POWER', 4037: 'WM_MEDIA_APP_STARTED', 4038: 'WM_SYSTEM_READY',
};
