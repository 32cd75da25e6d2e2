// A stand-in tournament for tests of the root and of the page shell: plain
// state that serialises to JSON, and hands that end when told to.
import type { Tournament, TournamentConfig, TournamentFactory, TournamentOptions, TournamentState } from './tournament';

export class FakeTournament implements Tournament {
  paused = true;
  onHandDone?: (record: unknown) => void;
  onSave?: () => void;
  options?: TournamentOptions;

  constructor(public s: TournamentState) {}

  serialize(): string {
    return JSON.stringify(this.s);
  }

  setPace(pace: string): void {
    this.s.settings.pace = pace;
  }

  markResultSaved(): void {
    this.s.resultSaved = true;
  }

  // One hand: starts (a save request mid-hand), then ends. As with the
  // engine, both hooks run before the state the root reads says the hand is over.
  playHand(): void {
    this.s.hand = { finished: false };
    this.onSave?.();
    this.s.records.push({ hand: this.s.records.length + 1 });
    this.onHandDone?.(this.s.records[this.s.records.length - 1]);
    this.onSave?.();
    this.s.hand.finished = true;
  }
}

export function fakeState(cfg: TournamentConfig, heroName = 'Hero'): TournamentState {
  return {
    id: `t-${cfg.name}`,
    phase: 'playing',
    resultSaved: false,
    cfg,
    settings: { pace: 'reel', heroName },
    quality: { decisions: 0, correct: 0, evLost: 0 },
    luck: { actualChips: 0, evChips: 0 },
    records: [],
    verdicts: [],
    hand: null,
  };
}

export const fakeFactory: TournamentFactory = {
  create(cfg, heroName, options) {
    const t = new FakeTournament(fakeState(cfg, heroName));
    t.options = options;
    return t;
  },
  deserialize(text) {
    const s = JSON.parse(text) as TournamentState;
    if (!s || typeof s.id !== 'string' || !s.cfg) throw new Error('not a tournament');
    return new FakeTournament(s);
  },
};
