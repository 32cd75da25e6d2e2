// What the coach's screens read from the core: the review of a running
// tournament (summary by kind of spot, biggest mistakes, the last hand's
// verdicts, the verdict that freezes play), built by the command coach.review.
import type { Card } from '../tournament/cards';
import type { VerdictView } from '../tournament/record';

export interface Pair {
  fr: string;
  en: string;
}

export interface Badge {
  text: Pair;
  colour: string; // '' for the plain pill
}

// A kept verdict as the review shows it; texts are in the language of the
// page that judged it.
export interface ShownVerdict extends VerdictView {
  badge: Badge;
  hand?: string;
  handId?: number;
  street?: number;
  exact?: boolean;
  source?: string;
  evLossChips?: number;
  details?: string[];
  icm?: { bestUSD: number; takenUSD: number };
  grade?: { label: Pair; colour: string }; // on the verdict that freezes play
}

export interface KindRow {
  kind: string;
  label: Pair;
  n: number; // graded decisions
  ok: number; // correct ones
  evLost: number; // BB lost by the others
  worst: ShownVerdict | null;
}

export interface LastHand {
  id: number;
  hole: Card[];
  netBB: number;
  verdicts: ShownVerdict[]; // its last two
  earlierId: number | null;
  earlier: ShownVerdict | null;
}

export interface CoachReview {
  byKind: KindRow[];
  mistakes: ShownVerdict[];
  worst: ShownVerdict | null;
  exact: number;
  hands: number;
  handsWon: number;
  netBB: number;
  last: LastHand | null;
  freeze: ShownVerdict | null;
}

export const EMPTY_REVIEW: CoachReview = { byKind: [], mistakes: [], worst: null, exact: 0, hands: 0, handsWon: 0, netBB: 0, last: null, freeze: null };

export interface CoreCaller {
  readonly handle: number;
  readonly core: { call<T>(cmd: string, args: unknown): T };
}

export function fetchReview(game: CoreCaller): CoachReview {
  return game.core.call<CoachReview>('coach.review', { handle: game.handle });
}
