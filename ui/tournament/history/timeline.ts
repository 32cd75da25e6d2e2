// The street-by-street timeline of a hand record: one section per street
// reached, one row per action with the pot after it, the coach's verdict on
// the row of the event it judged, and the result.
import { t } from '../../app/i18n';
import { oneDecimal } from '../../app/format';
import type { Card } from '../cards';
import { positionLabels, type HandRecord, type VerdictView } from '../record';

export interface TimelineRow {
  seat: number;
  position: string;
  hero: boolean;
  who: string;
  text: string; // action text with its amount
  potBB: number;
  verdict?: VerdictView;
}

export interface TimelineSection {
  street: number;
  title: string;
  board: Card[];
  highlight: number; // index of the card just dealt, −1 for none
  potBB?: number; // at the start of the street (after preflop)
  players?: number;
  rows: TimelineRow[];
}

export interface TimelineResult {
  shows: { seat: number; position: string; who: string; cards: Card[]; wins: boolean }[];
  wins: { seat: number; who: string; amountBB: number; shown: boolean }[];
}

const STREETS = () => [t('Préflop', 'Preflop'), 'Flop', 'Turn', 'River'];

function actionText(a: string, allIn: boolean, amountBB: number, toBB: number): string {
  const x = oneDecimal(amountBB);
  const to = oneDecimal(toBB);
  switch (a) {
    case 'fold':
      return t('se couche', 'folds');
    case 'check':
      return t('check', 'checks');
    case 'call':
      return allIn ? t(`paye, à tapis ${x} bb`, `calls, all-in ${x} bb`) : t(`paye ${x} bb`, `calls ${x} bb`);
    case 'bet':
      return allIn ? t(`mise tapis ${to} bb`, `bets all-in ${to} bb`) : t(`mise ${to} bb`, `bets ${to} bb`);
    default:
      return allIn ? t(`relance à tapis ${to} bb`, `raises all-in to ${to} bb`) : t(`relance à ${to} bb`, `raises to ${to} bb`);
  }
}

export function timeline(r: HandRecord): { sections: TimelineSection[]; result: TimelineResult } {
  const bb = r.bb > 0 ? r.bb : 1;
  const pos = positionLabels(r);
  const folded = new Set<number>();
  const shown = new Set<number>();
  let pot = 0;
  const verdictAt = new Map<number, VerdictView>();
  for (const x of r.verdicts ?? []) verdictAt.set(x.at, x.v);
  const sections: TimelineSection[] = [{ street: 0, title: STREETS()[0], board: [], highlight: -1, rows: [] }];
  const result: TimelineResult = { shows: [], wins: [] };
  const who = (seat: number) => (r.seats[seat]?.hero ? t('Toi', 'You') : (r.seats[seat]?.name ?? '?'));
  r.events.forEach((e, index) => {
    const seat = e.seat ?? -1;
    const section = sections[sections.length - 1];
    switch (e.kind) {
      case 'ante':
      case 'sb':
      case 'bb':
        pot += e.amount ?? 0;
        break;
      case 'action': {
        if (e.action === 'fold') folded.add(seat);
        pot += e.amount ?? 0;
        section.rows.push({
          seat, position: pos[seat] ?? '', hero: r.seats[seat]?.hero === true, who: who(seat),
          text: actionText(e.action ?? 'fold', e.allIn === true, (e.amount ?? 0) / bb, (e.to ?? 0) / bb),
          potBB: pot / bb, verdict: verdictAt.get(index),
        });
        break;
      }
      case 'uncalled':
        pot -= e.amount ?? 0;
        section.rows.push({
          seat, position: pos[seat] ?? '', hero: r.seats[seat]?.hero === true, who: who(seat),
          text: t(`récupère sa mise non payée ${oneDecimal((e.amount ?? 0) / bb)} bb`, `takes back the uncalled bet ${oneDecimal((e.amount ?? 0) / bb)} bb`),
          potBB: pot / bb,
        });
        break;
      case 'street': {
        const street = e.street ?? 1;
        const board = e.cards ?? [];
        const players = r.seats.filter((s, i) => s && !folded.has(i)).length;
        sections.push({ street, title: STREETS()[street] ?? '', board, highlight: street >= 2 ? board.length - 1 : -1, potBB: pot / bb, players, rows: [] });
        break;
      }
      case 'show':
        shown.add(seat);
        result.shows.push({ seat, position: pos[seat] ?? '', who: who(seat), cards: e.cards ?? [], wins: false });
        break;
      case 'win':
        result.wins.push({ seat, who: who(seat), amountBB: (e.amount ?? 0) / bb, shown: shown.has(seat) });
        for (const s of result.shows) if (s.seat === seat) s.wins = true;
        break;
    }
  });
  return { sections, result };
}

export const NO_ACTION_TEXT = () =>
  t('Personne ne peut plus miser : les cartes sont retournées.', 'No one can bet anymore: the cards are turned over.');
