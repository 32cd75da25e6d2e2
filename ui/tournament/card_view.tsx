// One playing card (four-colour deck), a card back, an empty board slot.
import { CARD_SIZE, SUIT_COLOUR, SUIT_SYMBOL, isCard, rankFace, suitOf, type Card, type CardSize } from './cards';

export function CardFace({ card, size, tilt = 0, dim = false, deal = false, highlight = false }: {
  card: Card; size: CardSize; tilt?: number; dim?: boolean; deal?: boolean; highlight?: boolean;
}) {
  if (!isCard(card)) return <CardBack size={size} tilt={tilt} />;
  const [w, h] = CARD_SIZE[size];
  const suit = suitOf(card);
  return (
    <div
      class={`card face c-${size}${deal ? ' deal' : ''}${highlight ? ' highlight' : ''}`}
      data-card={card}
      style={{ width: `${w}px`, height: `${h}px`, transform: `rotate(${tilt}deg)`, opacity: dim ? 0.55 : 1, color: SUIT_COLOUR[suit] }}
    >
      <span class="rank">{rankFace(card)}</span>
      <span class="suit">{SUIT_SYMBOL[suit]}</span>
      <span class="pip">{SUIT_SYMBOL[suit]}</span>
    </div>
  );
}

// Seat backs are drawn at 75 % of the seat card size.
export function CardBack({ size, tilt = 0, deal = false }: { size: CardSize; tilt?: number; deal?: boolean }) {
  const [w, h] = CARD_SIZE[size];
  const k = size === 'seat' ? 0.75 : 1;
  return <div class={`card back c-${size}${deal ? ' deal' : ''}`} style={{ width: `${w * k}px`, height: `${h * k}px`, transform: `rotate(${tilt}deg)` }} />;
}

export function EmptySlot() {
  const [w, h] = CARD_SIZE.board;
  return <div class="card slot" style={{ width: `${w}px`, height: `${h}px` }} />;
}
