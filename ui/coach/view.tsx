// The coach's screens at the table: the summary panel (bottom middle), the
// interruption overlay while play is frozen on a mistake, the detailed review
// dialog and the result screen at the end of the tournament.
import { useEffect, useRef, useState } from 'preact/hooks';
import { money } from '../app/format';
import { t } from '../app/i18n';
import { SUIT_COLOUR, SUIT_SYMBOL, isCard, rankFace, suitOf } from '../tournament/cards';
import type { TableCtrl } from '../tournament/ctrl';
import { GoalBlock } from '../tournament/goal';
import { fetchReview, type Badge, type Pair, type ShownVerdict } from './api';
import {
  CONFETTI_PIECES, CoachCtrl, barColour, coachOf, correctPct, countedPrize, decisionsText, freezeLoss, gradeInk, kindLine, lastDigits, lossBB,
  luckBB, mistakeWhere, pctColour, playedLine, resultHeader, resultHeading, resultLuck, resultPlay, resultSentence, reviewFigures,
  resultIcm, reviewParagraph, roi, signedBB, sourceLine, streetName, worstText, WARN, type ResultFacts,
} from './ctrl';
import './coach.css';

const tx = (p: Pair) => t(p.fr, p.en);

function coach(ctrl: TableCtrl): CoachCtrl {
  return coachOf(ctrl, () => new CoachCtrl(() => fetchReview(ctrl.game), () => ctrl.view));
}

export function VerdictPill({ badge, title }: { badge: Badge; title?: string }) {
  const style = badge.colour ? { background: badge.colour, color: gradeInkOf(badge.colour) } : undefined;
  return (
    <span class={badge.colour ? 'pill' : 'pill plain'} style={style} title={title}>
      {tx(badge.text)}
    </span>
  );
}

// Dark ink on the gold and orange pills.
const gradeInkOf = (colour: string) => (colour === '#C9A23C' || colour === '#E39A48' ? '#1C140A' : '#FFFFFF');

// ---- the summary panel

function LastHandColumn({ ctrl }: { ctrl: TableCtrl }) {
  const last = coach(ctrl).review().last;
  if (!last) {
    return (
      <div class="sum-col">
        <div class="panel-title">{t('Dernière main', 'Last hand')}</div>
        <div class="muted">{t('Pas encore de main terminée.', 'No finished hand yet.')}</div>
      </div>
    );
  }
  return (
    <div class="sum-col" data-last-hand={last.id}>
      <div class="panel-title sum-hand">
        <span>
          {t('Dernière main', 'Last hand')} · #{lastDigits(last.id)}
        </span>
        {last.hole.filter(isCard).map((c) => (
          <span key={c} class="mini-card" style={{ color: SUIT_COLOUR[suitOf(c)] }}>
            {rankFace(c)}
            {SUIT_SYMBOL[suitOf(c)]}
          </span>
        ))}
        <span class={last.netBB > 0 ? 'pos' : last.netBB < 0 ? 'neg' : ''}>{signedBB(last.netBB)}</span>
      </div>
      {last.verdicts.length === 0 ? (
        <>
          <div class="sum-line">{t('Aucune décision jugée.', 'No graded decision.')}</div>
          {last.earlier && last.earlierId !== null && (
            <div class="sum-line">
              {t(`Main #${lastDigits(last.earlierId)} :`, `Hand #${lastDigits(last.earlierId)}:`)} <VerdictPill badge={last.earlier.badge} title={last.earlier.reason} />
            </div>
          )}
        </>
      ) : (
        last.verdicts.map((v, i) => (
          <div key={i} class="sum-verdict">
            <div class="sum-line">
              <VerdictPill badge={v.badge} title={v.evaluated === false ? v.reason : undefined} /> {playedLine(v)}
            </div>
            <div class="sum-line muted">{v.evaluated === false ? v.reason : v.label}</div>
          </div>
        ))
      )}
    </div>
  );
}

export function SummaryPanel({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const q = v.quality;
  const pct = correctPct(q);
  const kinds = coach(ctrl).review().byKind.slice(0, 4);
  return (
    <div class="coach-summary" data-panel="coach">
      <div class="sum-col">
        <div class="panel-title">{t('Comment tu as joué', 'How you played')}</div>
        <div class="sum-line">
          <strong class="sum-pct" style={{ color: pctColour(pct) }}>{t(`${pct} %`, `${pct}%`)}</strong> {t('correct', 'correct')} · {decisionsText(q.decisions)}
        </div>
        <div class="sum-line">
          {t('EV perdue', 'EV lost')} <strong>{lossBB(q.evLost)}</strong>
        </div>
        <div class="sum-line" title={t('Différence entre les jetons gagnés et ceux que ton équité promettait quand l’argent était à tapis.', 'Difference between the chips you won and what your equity promised when the money went in.')}>
          {t('Chance', 'Luck')} <strong>{signedBB(luckBB(v.luck))}</strong> <span class="muted">({v.luck.allins} all-in)</span>
        </div>
      </div>
      <LastHandColumn ctrl={ctrl} />
      <div class="sum-col">
        <div class="panel-title">{t('Par type de spot', 'By spot type')}</div>
        {kinds.length === 0 && <div class="muted">{t('Rien encore.', 'Nothing yet.')}</div>}
        {kinds.map((k) => {
          const l = kindLine(k);
          return (
            <div key={k.kind} class={l.clean ? 'sum-line kind clean' : 'sum-line kind'}>
              <span>{tx(k.label)}</span> <span>{l.count}</span> <span>{l.lost}</span>
            </div>
          );
        })}
        <button class="sum-review" onClick={() => ctrl.open('bilan')}>{t('Bilan détaillé', 'Detailed review')}</button>
      </div>
    </div>
  );
}

// ---- the interruption overlay

export function CoachOverlay({ ctrl }: { ctrl: TableCtrl }) {
  // Without the core's review the frozen verdict still shows, without its grade.
  const f = coach(ctrl).review().freeze ?? (ctrl.view.freeze as ShownVerdict | null);
  const [details, setDetails] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => button.current?.focus(), [f?.handId, f?.taken]);
  if (!f) return null;
  const loss = freezeLoss(f);
  const grade = f.grade;
  return (
    <div class="veil freeze coach-freeze" data-overlay="freeze">
      <div class="coach-card" role="dialog" aria-label={t('Correction du coach', 'Coach review')}>
        <h2>{t('Correction du coach', 'Coach review')}</h2>
        <div class="cf-head">
          <span>
            {t('Main figée ·', 'Hand paused ·')} {streetName(f.street ?? 0)} · {f.label}
          </span>
          {grade && (
            <span class="cf-grade" style={{ background: grade.colour, color: gradeInk(f.severity) }}>
              {tx(grade.label)}
            </span>
          )}
        </div>
        <div class="cf-boxes">
          <div class="cf-box taken">
            <div class="cf-cap">
              {t('Ton action ·', 'Your action ·')} <span class="cf-hand">{f.hand}</span>
            </div>
            <div class="cf-act">{f.taken}</div>
          </div>
          <div class="cf-box best">
            <div class="cf-cap">{t('Meilleure action', 'Best action')}</div>
            <div class="cf-act">{f.best}</div>
            {f.bestFreqs && <div class="muted">{f.bestFreqs}</div>}
          </div>
        </div>
        <div class="cf-loss">
          {t('EV perdue', 'EV lost')} <strong>{loss.loss}</strong> <span class="muted">{loss.chips}</span>
        </div>
        {f.reason && <p class="cf-reason">{f.reason}</p>}
        <p class="cf-source">{sourceLine(f)}</p>
        {(f.details?.length ?? 0) > 0 && (
          <>
            <button class="link" onClick={() => setDetails(!details)}>
              {details ? t('Masquer le calcul', 'Hide the calculation') : t('Détails du calcul', 'Calculation details')}
            </button>
            {details && (
              <ul class="cf-details">
                {f.details!.map((d, i) => <li key={i}>• {d}</li>)}
              </ul>
            )}
          </>
        )}
        <div class="cf-continue">
          <button ref={button} class="primary" data-coach="continue" onClick={ctrl.continueAfterFreeze}>
            {t('Continuer', 'Continue')} <span class="key-hint">{t('Espace', 'Space')}</span>
          </button>
        </div>
      </div>
    </div>
  );
}

// ---- the review dialog

function Fig({ value, caption, warn }: { value: string; caption: string; warn: boolean }) {
  return (
    <div class="rv-fig">
      <strong style={warn ? { color: WARN } : undefined}>{value}</strong>
      <span>{caption}</span>
    </div>
  );
}

export function ReviewDialog({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const r = coach(ctrl).review();
  return (
    <div class="backdrop" onClick={(e) => e.target === e.currentTarget && ctrl.open(null)}>
      <div class="dialog review-dialog" role="dialog" aria-label={t('Bilan détaillé', 'Detailed review')}>
        <header>
          <h2>
            {t('Bilan de ton jeu', 'Your game review')} <span class="muted">{t('· on juge les décisions, pas les résultats', '· we judge decisions, not results')}</span>
          </h2>
          <button onClick={() => ctrl.open('history')}>{t('Voir les mains', 'View hands')}</button>
          <button onClick={() => ctrl.open(null)}>{t('Fermer', 'Close')}</button>
        </header>
        <div class="rv-body">
          <div class="rv-figs">
            {reviewFigures(v.quality, v.luck, r).map((f, i) => <Fig key={i} {...f} />)}
          </div>
          <p class="rv-stance">{reviewParagraph(v.quality, v.luck, r)}</p>
          <h3>{t('Par type de spot', 'By spot type')}</h3>
          {r.byKind.length === 0 ? (
            <p class="muted">{t('Pas encore de décision jugée.', 'No graded decision yet.')}</p>
          ) : (
            <table class="rv-kinds">
              <thead>
                <tr>
                  <th>Spot</th>
                  <th>{t('Décisions', 'Decisions')}</th>
                  <th>{t('Correctes', 'Correct')}</th>
                  <th>{t('EV perdue', 'EV lost')}</th>
                  <th>{t('Pire décision', 'Worst decision')}</th>
                </tr>
              </thead>
              <tbody>
                {r.byKind.map((k) => {
                  const share = k.n > 0 ? k.ok / k.n : 1;
                  return (
                    <tr key={k.kind} data-kind={k.kind}>
                      <td>{tx(k.label)}</td>
                      <td>{k.n}</td>
                      <td>
                        <span class="bar">
                          <span style={{ width: `${Math.round(share * 100)}%`, background: barColour(share) }} />
                        </span>{' '}
                        {t(`${Math.round(share * 100)} %`, `${Math.round(share * 100)}%`)}
                      </td>
                      <td>{k.evLost > 0 && Math.round(k.evLost * 10) > 0 ? lossBB(k.evLost) : '0'}</td>
                      <td>{worstText(k.worst)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
          <h3>{t('Tes plus grosses erreurs', 'Your biggest mistakes')}</h3>
          {r.mistakes.length === 0 ? (
            <p class="muted">{t('Aucune erreur notable pour l’instant.', 'No notable mistake so far.')}</p>
          ) : (
            <ol class="rv-mistakes">
              {r.mistakes.map((m, i) => (
                <li key={i} data-hand-id={m.handId}>
                  <div class="rv-m-head">
                    <VerdictPill badge={m.badge} /> <strong>{m.hand}</strong> {m.label} <span class="muted">{mistakeWhere(m)}</span>
                  </div>
                  <div>
                    {t('Joué :', 'Played:')} {m.taken} {t('· Référence :', '· Reference:')} {m.best} {m.bestFreqs ? `(${m.bestFreqs})` : ''}
                  </div>
                  <div class="muted">{m.reason}</div>
                </li>
              ))}
            </ol>
          )}
        </div>
      </div>
    </div>
  );
}

// ---- the result screen

function Trophy() {
  return (
    <svg class="trophy" viewBox="0 0 64 64" width="72" height="72" aria-hidden="true">
      <path d="M18 8h28v10c0 10-6 18-14 18S18 28 18 18z" fill="#D9B26A" />
      <path d="M18 12H8c0 9 5 14 11 15M46 12h10c0 9-5 14-11 15" fill="none" stroke="#D9B26A" stroke-width="4" />
      <rect x="28" y="36" width="8" height="10" fill="#B8923F" />
      <rect x="20" y="46" width="24" height="8" rx="2" fill="#D9B26A" />
    </svg>
  );
}

function Confetti() {
  const colours = ['#D9B26A', '#C8363D', '#2F6FD6', '#2E8B57', '#EEF2F5'];
  return (
    <div class="confetti" aria-hidden="true">
      {Array.from({ length: CONFETTI_PIECES }, (_, i) => (
        <span key={i} style={{ left: `${(i * 37) % 100}%`, background: colours[i % colours.length], animationDelay: `${(i % 20) * 90}ms`, animationDuration: `${2200 + (i % 7) * 260}ms` }} />
      ))}
    </div>
  );
}

function usePrizeCount(prize: number): number {
  const reduced = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  const [shown, setShown] = useState(() => countedPrize(prize, 0, reduced));
  useEffect(() => {
    if (reduced || prize <= 0) return setShown(prize);
    const start = performance.now();
    let raf = 0;
    const step = () => {
      const x = countedPrize(prize, performance.now() - start, false);
      setShown(x);
      if (x < prize) raf = requestAnimationFrame(step);
    };
    raf = requestAnimationFrame(step);
    return () => cancelAnimationFrame(raf);
  }, [prize]);
  return shown;
}

export function ResultScreen({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const cfg = ctrl.game.s.cfg;
  const review = coach(ctrl).review();
  const facts: ResultFacts = {
    won: v.phase === 'won',
    place: v.finishPlace ?? 1,
    field: v.fieldSize,
    prize: v.prize ?? 0,
    buyin: cfg.buyin ?? 0,
    q: v.quality,
    luck: v.luck,
    worst: review.worst,
  };
  const head = resultHeading(facts);
  const shown = usePrizeCount(facts.prize);
  const r = roi(facts.prize, facts.buyin);
  const play = resultPlay(facts);
  const luck = resultLuck(facts);
  const icm = resultIcm(review.byKind);
  return (
    <div class="veil result coach-result" data-overlay="result">
      {facts.won && <Confetti />}
      <div class="coach-card result-card">
        <div class="eyebrow">{resultHeader(v.name, facts.field, facts.buyin)}</div>
        {facts.won && <Trophy />}
        <h2 class={head.gold ? 'gold' : ''}>{head.title}</h2>
        {head.sub && <div class="rs-sub">{head.sub}</div>}
        <div class="rs-row">
          <div class="rs-box">
            <div class="cf-cap">{t('Gain fictif', 'Play-money winnings')}</div>
            <strong class="rs-prize">{money(shown)}</strong>
            {r && (
              <div>
                ROI <span style={{ color: r.good ? '#9FD3A8' : '#E6A0A0' }}>{r.text}</span>
              </div>
            )}
          </div>
          <div class="rs-box">
            <div class="cf-cap">{t('Comment tu as joué', 'How you played')}</div>
            <strong>{play.pct}</strong>
            <div class="muted">{play.line}</div>
          </div>
          <div class="rs-box">
            <div class="cf-cap">{t('À quel point tu as eu de la chance', 'How lucky you were')}</div>
            <strong>{luck.value}</strong>
            <div class="muted">{luck.line}</div>
          </div>
        </div>
        {icm.length > 0 && (
          <div class="rs-icm" data-icm-result>
            <div class="cf-cap">{t('Décisions ICM', 'ICM decisions')}</div>
            {icm.map((l) => (
              <div key={l.kind} data-kind={l.kind}>
                <strong>{l.label}</strong> · {l.count} · {t('EV perdue', 'EV lost')} {l.lost}
                <span class="muted"> · {t('source :', 'source:')} {l.source}</span>
              </div>
            ))}
          </div>
        )}
        {v.goal && <GoalBlock goal={v.goal} />}
        <p class="rs-sentence">{resultSentence(facts)}</p>
        <div class="row">
          <button onClick={() => ctrl.open('history')}>{t('Revoir les mains', 'Review the hands')}</button>
          <button data-review="result" onClick={() => ctrl.open('bilan')}>{t('Bilan détaillé', 'Detailed review')}</button>
          <button class="primary" onClick={ctrl.quit}>{t('Retour au menu', 'Back to the menu')}</button>
        </div>
      </div>
    </div>
  );
}
