// The replayer's steps, built from a hand record's events: the running table
// (stacks, bets, pot, board, folds, shown cards, each seat's last action) as
// it stood after the deal, each action, each new street and each pot won.
import { t } from '../../app/i18n';
import { oneDecimal } from '../../app/format';
import type { Card } from '../cards';
import type { HandRecord } from '../record';

export interface ReplayStep {
  stacks: number[];
  bets: number[];
  pot: number; // swept chips; the table shows pot + bets
  board: Card[];
  folded: boolean[];
  shown: boolean[];
  labels: (string | null)[];
  actor: number; // -1 when nobody acts in this step
  winners: number[];
  desc: string;
  event: number; // index in the record's events of the event that made this step
}

export function actionLabel(action: string, allIn: boolean): string {
  if (action === 'fold') return t('Couché', 'Folded');
  if (allIn) return t('Tapis', 'All-in');
  switch (action) {
    case 'check':
      return 'Check';
    case 'call':
      return 'Call';
    case 'bet':
      return t('Mise', 'Bet');
    default:
      return t('Relance', 'Raise');
  }
}

// `describe` gives the localised description of a seat's shown hand, or ''.
export function replaySteps(r: HandRecord, describe: (seat: number) => string = () => ''): ReplayStep[] {
  const n = r.n;
  const bb = r.bb > 0 ? r.bb : 1;
  const inBB = (x: number) => `${oneDecimal(x / bb)} bb`;
  const st: ReplayStep = {
    stacks: r.seats.map((s) => s?.stack ?? 0),
    bets: new Array(n).fill(0),
    pot: 0,
    board: [],
    folded: new Array(n).fill(false),
    shown: new Array(n).fill(false),
    labels: new Array(n).fill(null),
    actor: -1,
    winners: [],
    desc: '',
    event: -1,
  };
  const steps: ReplayStep[] = [];
  const push = (actor: number, desc: string) => {
    steps.push({ ...st, stacks: [...st.stacks], bets: [...st.bets], board: [...st.board], folded: [...st.folded],
      shown: [...st.shown], labels: [...st.labels], winners: [...st.winners], actor, desc });
  };
  const sweep = () => {
    st.pot += st.bets.reduce((a, b) => a + b, 0);
    st.bets.fill(0);
  };
  const name = (seat: number) => r.seats[seat]?.name ?? '?';
  for (const [index, e] of r.events.entries()) {
    st.event = index;
    const seat = e.seat ?? -1;
    const amount = e.amount ?? 0;
    switch (e.kind) {
      case 'ante':
        st.stacks[seat] -= amount;
        st.pot += amount;
        break;
      case 'sb':
      case 'bb':
        st.stacks[seat] -= amount;
        st.bets[seat] += amount;
        break;
      case 'deal':
        push(-1, t('Distribution', 'Deal'));
        break;
      case 'action': {
        const a = e.action ?? 'fold';
        const label = actionLabel(a, e.allIn === true);
        if (a === 'fold') st.folded[seat] = true;
        if (a === 'call' || a === 'bet' || a === 'raise') {
          st.stacks[seat] -= amount;
          st.bets[seat] = e.to ?? st.bets[seat] + amount;
        }
        st.labels[seat] = label;
        const what = a === 'call' ? ` ${inBB(amount)}` : a === 'bet' || a === 'raise' ? t(` à ${inBB(e.to ?? 0)}`, ` to ${inBB(e.to ?? 0)}`) : '';
        push(seat, t(`${name(seat)} : ${label.toLowerCase()}${what}`, `${name(seat)}: ${label.toLowerCase()}${what}`));
        break;
      }
      case 'uncalled':
        st.stacks[seat] += amount;
        st.bets[seat] -= amount;
        break;
      case 'street':
        sweep();
        st.board = [...(e.cards ?? [])];
        st.labels = st.labels.map((_l, i) => (st.folded[i] ? t('Couché', 'Folded') : null));
        push(-1, ['', 'Flop', 'Turn', 'River'][e.street ?? 1] ?? '');
        break;
      case 'show':
        st.shown[seat] = true;
        break;
      case 'win': {
        sweep();
        st.pot -= amount;
        st.stacks[seat] += amount;
        if (!st.winners.includes(seat)) st.winners.push(seat);
        const d = st.shown[seat] ? describe(seat) : '';
        const base = t(`${name(seat)} remporte ${inBB(amount)}`, `${name(seat)} wins ${inBB(amount)}`);
        push(seat, d ? base + t(` avec ${d}`, ` with ${d}`) : base);
        break;
      }
    }
  }
  return steps;
}

// "Street ▶▶": the next step whose board differs, else the last.
export function nextStreetStep(steps: ReplayStep[], at: number): number {
  const cur = steps[at]?.board.length ?? 0;
  for (let i = at + 1; i < steps.length; i++) if (steps[i].board.length !== cur) return i;
  return Math.max(0, steps.length - 1);
}
