// Cards as the core numbers them: rank × 4 + suit, ranks 0..12 = "23456789TJQKA",
// suits 0..3 = spades, hearts, diamonds, clubs. The deck is drawn in four colours.

export type Card = number;

const RANKS = '23456789TJQKA';
const SUITS = 'shdc';
export const SUIT_SYMBOL = ['♠', '♥', '♦', '♣'] as const;
export const SUIT_COLOUR = ['#1E2328', '#C8363D', '#2F6FD6', '#2E8B57'] as const;

export const rankOf = (c: Card) => Math.floor(c / 4);
export const suitOf = (c: Card) => c % 4;
export const isCard = (c: unknown): c is Card => typeof c === 'number' && Number.isInteger(c) && c >= 0 && c < 52;

// "As", "Td": the text form the hand history uses.
export function cardText(c: Card): string {
  return RANKS[rankOf(c)] + SUITS[suitOf(c)];
}

// On the face of a card a ten is written "10".
export function rankFace(c: Card): string {
  const r = RANKS[rankOf(c)];
  return r === 'T' ? '10' : r;
}

export const cardsText = (cards: readonly Card[]) => cards.filter(isCard).map(cardText).join(' ');

// Sizes in stage units (width, height).
export const CARD_SIZE = {
  hero: [66, 92],
  board: [56, 78],
  seat: [38, 53],
  mini: [30, 42],
} as const;
export type CardSize = keyof typeof CARD_SIZE;
