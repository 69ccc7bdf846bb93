// The WebSocket to the console: screen frames (binary) and live messages (JSON), with
// reconnection when the unit restarts or the network hiccups. A console that refuses this
// browser's token (a new `unit run` makes a new one) is told apart from one that is away: the
// page says how to get in, and goes on trying, since opening the new address in any tab gives
// every tab the new cookie.

export class Connection {
  constructor({onFrame, onMessage, onState}) {
    this.onFrame = onFrame;
    this.onMessage = onMessage;
    this.onState = onState;
    this.retryMs = 500;
    this.ws = null;
  }

  open() {
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const ws = new WebSocket(`${scheme}://${location.host}/ws`);
    ws.binaryType = 'arraybuffer';
    this.ws = ws;
    this.onState('connecting');
    ws.onopen = () => {
      this.retryMs = 500;
      this.onState('open');
    };
    ws.onmessage = (event) => {
      if (event.data instanceof ArrayBuffer) {
        this.onFrame(event.data);
        return;
      }
      let message;
      try {
        message = JSON.parse(event.data);
      } catch {
        return;  // not ours; nothing sensible to do with it
      }
      this.onMessage(message);
    };
    ws.onclose = async () => {
      if (this.ws !== ws) return;
      const refused = await Connection.refused();
      if (this.ws !== ws) return;
      this.onState(refused ? 'refused' : 'closed');
      setTimeout(() => this.open(), this.retryMs);
      this.retryMs = Math.min(this.retryMs * 2, 5000);
    };
  }

  // True when the console answers but refuses this browser (403: no token, or an old one).
  static async refused() {
    try {
      const response = await fetch('/', {method: 'HEAD', cache: 'no-store'});
      return response.status === 403;
    } catch {
      return false;  // not answering at all: away, not refusing
    }
  }

  // Sends a text message ("down X Y", "sync N"); false while disconnected.
  send(text) {
    if (!this.ws || this.ws.readyState !== WebSocket.OPEN) return false;
    this.ws.send(text);
    return true;
  }
}
