// The unit's key clicks and beeps (WM_PLAY_SOUND to the wave-sound player), and a chime for the
// voice prompts, made with WebAudio. Browsers allow sound only after the user touched the
// page, so the audio context starts with the first click or key.

export class SoundPlayer {
  constructor(button, {onPrompt}) {
    this.button = button;
    this.onPrompt = onPrompt;
    this.muted = localStorage.getItem('console.muted') === '1';
    this.context = null;
    this.played = 0;
    const unlock = () => {
      if (!this.context) this.context = new AudioContext();
      if (this.context.state === 'suspended') this.context.resume();
    };
    window.addEventListener('pointerdown', unlock, {capture: true});
    window.addEventListener('keydown', unlock, {capture: true});
    button.addEventListener('click', () => this.setMuted(!this.muted));
    this.setMuted(this.muted);
  }

  setMuted(muted) {
    this.muted = muted;
    localStorage.setItem('console.muted', muted ? '1' : '0');
    this.button.textContent = muted ? 'Sound off' : 'Sound on';
    this.button.classList.toggle('pressed', muted);
  }

  // events: [{target, w, l}]
  play(events) {
    for (const e of events) {
      this.played++;
      if (e.target === 'VOICE_PROMPT') this.onPrompt(e.l);
      if (this.muted || !this.context || this.context.state !== 'running') continue;
      if (e.target === 'VOICE_PROMPT') this.chime();
      else if (e.w === 1) this.click();
      else if (e.w === 3) this.sweep(660, 990);   // LCD on
      else if (e.w === 4) this.sweep(990, 660);   // LCD off
      else this.tone(880, 0.15);
    }
  }

  click() {
    const c = this.context;
    const length = Math.floor(c.sampleRate * 0.012);
    const buffer = c.createBuffer(1, length, c.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < length; i++) data[i] = (Math.random() * 2 - 1) * Math.pow(1 - i / length, 3);
    const source = c.createBufferSource();
    const gain = c.createGain();
    gain.gain.value = 0.5;
    source.buffer = buffer;
    source.connect(gain).connect(c.destination);
    source.start();
  }

  tone(frequency, seconds, at = 0) {
    const c = this.context;
    const start = c.currentTime + at;
    const osc = c.createOscillator();
    const gain = c.createGain();
    osc.frequency.value = frequency;
    gain.gain.setValueAtTime(0.0001, start);
    gain.gain.exponentialRampToValueAtTime(0.25, start + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, start + seconds);
    osc.connect(gain).connect(c.destination);
    osc.start(start);
    osc.stop(start + seconds + 0.02);
  }

  sweep(from, to) {
    this.tone(from, 0.09);
    this.tone(to, 0.12, 0.09);
  }

  chime() {
    this.tone(523, 0.18);
    this.tone(784, 0.25, 0.12);
  }
}
